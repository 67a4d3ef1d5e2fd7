// A movie's ExternalInterface calls: each reaches the program, as in the
// Flash runtime's own host, and its reply in the runtime's XML comes back
// to the movie as a value.
import { callNameOf } from "./ruffle_0_6_0.mjs";

// With the page's option to answer calls itself, each is answered here with
// null (the call benchmark's baseline); `lastPageCall` names the last.
export function catchCalls(page, program, options) {
  let lastPageCall = null;
  function callProgram(name, args) {
    if (options.answerCallsInPage) {
      lastPageCall = name;
      return null;
    }
    return fromReply(page, program.call(name, args));
  }
  function callFor(args) {
    const name = callNameOf(args);
    if (name === null) return null;
    return function () {
      return callProgram(name, Array.prototype.slice.call(arguments));
    };
  }
  page.Function = new Proxy(page.Function, {
    construct(target, args, newTarget) {
      return callFor(args) || Reflect.construct(target, args, newTarget);
    },
    apply(target, thisArg, args) {
      return callFor(args) || Reflect.apply(target, thisArg, args);
    },
  });
  return { lastPageCall: () => lastPageCall };
}

function fromElement(element) {
  switch (element.tagName) {
    case "string":
      return element.textContent;
    case "number":
      return Number(element.textContent);
    case "true":
      return true;
    case "false":
      return false;
    case "undefined":
      return undefined;
    case "array":
    case "object": {
      const result = element.tagName === "array" ? [] : {};
      for (const property of element.children) {
        if (property.tagName !== "property" || !property.firstElementChild) continue;
        result[property.getAttribute("id")] = fromElement(property.firstElementChild);
      }
      return result;
    }
    default:
      return null;
  }
}

const kPlainString = /^<string>([^<&]*)<\/string>$/;
// The movie's return value for a reply in the runtime's XML; null for none.
export function fromReply(page, reply) {
  if (reply === null || reply === undefined) return null;
  const plain = kPlainString.exec(reply);
  if (plain) return plain[1];
  const doc = new page.DOMParser().parseFromString(reply, "text/xml");
  if (doc.getElementsByTagName("parsererror").length > 0) return null;
  return fromElement(doc.documentElement);
}
