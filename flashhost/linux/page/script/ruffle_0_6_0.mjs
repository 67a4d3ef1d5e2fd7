// What the Linux program relies on of Ruffle 0.6.0 beyond the configuration
// Ruffle documents, all of it here: package-lock.json pins the version.
// Before moving to another Ruffle, check each in Ruffle's sources and run
// the tests named.
//
// The program's C++ relies on three more of its ways, each pointing here:
// - Ruffle's log lines read "LEVEL origin: message" (ClassifyConsoleLine in
//   page/page_rules.cpp; PageRules tests).
// - Ruffle's background timer is a worker made from a blob, its styles are
//   inline, and it opens an ActionScript 3 movie's links by submitting a
//   form: the page's content security policy allows just these
//   (serving/scheme_server.cpp; DesktopTest, ContainmentTest).
// - Ruffle fails to create its player for the language "C", which WebKit
//   reports under LANG=C (PreferredLanguages in
//   web_process/web_process_setup.cpp; ProgramTest under LANG=C).
// And two of the page's modules know a way of Ruffle's that needs no code
// here: it reads no font table's checksum (font_renaming.mjs), and it falls
// back to its canvas renderer only when neither WebGPU nor WebGL 2 starts
// (drawing.mjs: kFullRendererContexts).

export const kRuffleVersion = "0.6.0";

// ExternalInterface.call(name, ...args) runs as
//   new Function(`return (${name})(...arguments);`)(...args)
// Call names such as "setGlobal:unit-3" are no JavaScript, so the page
// recognises that exact body and calls the program instead
// (FlashControlTest, ProgramTest.PlaysTheDiscAndAnswersItsCalls).
const kCallBody = /^return \(([\s\S]*)\)\(\.\.\.arguments\);$/;

// The call name of a Function built from `args`, when it is an
// ExternalInterface call's; else null.
export function callNameOf(args) {
  if (args.length !== 1 || typeof args[0] !== "string") return null;
  const match = kCallBody.exec(args[0]);
  return match ? match[1] : null;
}

// Ruffle offers a software-drawn player a dialog about hardware
// acceleration at the first mouse-over, over the course's own screen
// (element id in the player's shadow root); taken out of the page.
export function removeAccelerationDialog(player) {
  const dialog = player.shadowRoot && player.shadowRoot.getElementById("hardware-acceleration-modal");
  if (dialog) dialog.remove();
}

// The hidden text box, in the player's shadow root, Ruffle takes typed text
// from: it hands each change of the box to the movie as typed characters,
// then empties it (InputMethodTest).
export function typingBoxOf(player) {
  const root = player.shadowRoot;
  return root ? root.getElementById("virtual-keyboard") : null;
}

// Ruffle's web build writes a movie's trace() lines into its own log too,
// from its log adapter ("INFO ruffle_web::log_adapter: ..."); the trace
// observer brings them already (host_page_workarounds).
export function isTraceLogLine(text) {
  return text.includes("log_adapter");
}

// Ruffle gives the trace observer to the instance a load makes, and makes
// one anew for each movie: set once the load has made it, before the
// movie's first frame can run.
export function observeTraces(player, onLine) {
  player.traceObserver = (line) => onLine(String(line));
}

// Ruffle opens an ActionScript 3 movie's navigateToURL by submitting a form
// of the request's variables; with none, a GET form's address gains a bare
// "?" ("http://example.com/a?"), which Flash never adds. Such a form is
// submitted as a POST, which adds nothing: the program opens the address
// the movie wrote and sends nothing of the form (host_page_workarounds).
export function submitLinkFormsAsWritten(page) {
  const nativeSubmit = page.HTMLFormElement.prototype.submit;
  page.HTMLFormElement.prototype.submit = function () {
    if (this.method === "get" && this.elements.length === 0) this.method = "post";
    return nativeSubmit.call(this);
  };
}

// The event at which Ruffle has read a movie's header, on the player (it
// does not bubble: catch it on the way down), and what it read.
export const kMovieReadEvent = "loadedmetadata";
const kLongestFrameMs = 1000;
export function movieHeaderOf(event) {
  const metadata = (event.target && event.target.metadata) || {};
  const frameMs = metadata.frameRate > 0 ? 1000 / metadata.frameRate : kLongestFrameMs;
  return {
    backgroundColor: typeof metadata.backgroundColor === "string" ? metadata.backgroundColor : "",
    frameMs: Math.min(frameMs, kLongestFrameMs),
  };
}

// Calls `drawn` once the first frame of a movie whose header said a frame
// lasts `frameMs` has been drawn and composited, unless `current()` says
// another movie came meanwhile. Ruffle says nothing of frames: it plays the
// first frame once a frame's time has passed on its animation-frame clock,
// and draws it in the same tick; the animation frame after that one comes
// once the drawing has been composited (StartTest, the player window's
// first show).
export function whenFirstFrameDrawn(page, frameMs, current, drawn) {
  let start = null;
  function tick(now) {
    if (!current()) return;
    if (start === null) start = now;
    if (now - start < frameMs) {
      page.requestAnimationFrame(tick);
      return;
    }
    page.requestAnimationFrame(() => {
      if (current()) drawn();
    });
  }
  page.requestAnimationFrame(tick);
}

// Ruffle takes a movie's address (its _url and loaderInfo.url, its flashvars
// from the query, the key of its SharedObjects, the hosts childAllowsParent
// compares) from the `url` of the Response its fetch gets, as a string and
// read as a plain property, not from the address it asked for
// (core/src/loader.rs: load_root_movie, movie_loader; web/src/navigator.rs:
// fetch, WebResponseWrapper::url; the glue reads `response.url`). It reads
// the body with arrayBuffer() or through `body`, and asks `ok`, `status` and
// `redirected`: a Response made in the page serves. So a response the page
// hands it is read as coming from `address` (AddressTest).
export function answeredFrom(response, address) {
  Object.defineProperty(response, "url", { value: address });
  return response;
}

// Ruffle's web build keeps a movie's SharedObject in the page's
// localStorage, under "HOST/PATH/NAME" (core/src/avm1/globals/shared_object.rs
// and core/src/avm2/globals/flash/net/shared_object.rs: get_local;
// web/src/storage.rs): HOST the host of the root movie's address,
// "localhost" for a file address; PATH the address's path without its
// leading "/" (a drive "E:/" is dropped, but "E|/" is kept as it stands), or
// the localPath the movie gave, which must begin that path ("/" makes PATH
// empty). So tobrin://app/disc/E/sub/a.swf kept "app/disc/E/sub/a.swf/NAME"
// (or "app//NAME"), as the program's store shows after a course saved, and
// file:///E|/sub/a.swf keeps "localhost/E|/sub/a.swf/NAME" (or
// "localhost//NAME"), as it shows now. The key a SharedObject has under a
// drive's file address, for the key it had under the drive's tobrin:
// address (`hostName`: "app"; `discPrefix`: kDiscPrefix); null for any other key
// (AddressTest.ProgressSavedUnderTheFormerAddressCarriesOver).
export function keyUnderFileAddress(key, hostName, discPrefix) {
  const below = hostName + "/";
  if (!key.startsWith(below)) return null;
  const path = key.slice(below.length);
  if (path.startsWith("/")) return "localhost/" + path;
  const match = new RegExp("^" + discPrefix + "([A-Z])/").exec(path);
  return match ? "localhost/" + match[1] + "|/" + path.slice(match[0].length) : null;
}
