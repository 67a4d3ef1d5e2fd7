// What the page tells the program besides calls: its console's lines and
// the movie's trace() lines for the call log, and the word that Ruffle's
// module trapped.
import {
  kConsoleDebug,
  kConsoleError,
  kConsoleInfo,
  kConsoleLog,
  kConsoleWarning,
  kTraceLine,
  kTrapEvent,
} from "./protocol.mjs";
import { isTraceLogLine, observeTraces } from "./ruffle_0_6_0.mjs";

const kConsoleKinds = {
  log: kConsoleLog,
  info: kConsoleInfo,
  warn: kConsoleWarning,
  error: kConsoleError,
  debug: kConsoleDebug,
};

function consoleText(args) {
  const parts = Array.prototype.slice.call(args);
  // "%c" marks where a style argument applies: the styles are no text.
  if (typeof parts[0] === "string" && parts[0].includes("%c")) {
    const styles = parts[0].split("%c").length - 1;
    parts[0] = parts[0].split("%c").join("");
    parts.splice(1, styles);
  }
  return parts.map((part) => String(part)).join(" ");
}

// With the page's log option (tobrin --log), the console's lines (Ruffle's
// own, the page's) go to the program's log.
export function forwardConsole(page, program, options) {
  if (!options.logConsole || !program.canReport()) return;
  const console = page.console;
  for (const method of Object.keys(kConsoleKinds)) {
    const native = console[method];
    console[method] = function () {
      const text = consoleText(arguments);
      if (!isTraceLogLine(text)) program.report(kConsoleKinds[method], text);
      return native.apply(console, arguments);
    };
  }
  page.addEventListener("error", (event) => {
    program.report(kConsoleError, String(event.message));
  });
}

// The movie's trace() lines, with the log option, from the player a load
// has made.
export function forwardTraces(player, program, options) {
  if (!options.logConsole || !program.canReport()) return;
  observeTraces(player, (line) => program.report(kTraceLine, line));
}

// A trap in Ruffle's module (a Rust panic, or the engine failing it) leaves
// the player dead and the page white: the program is sent one report, and
// plays the movie again in a fresh web process.
export function reportTraps(page, program) {
  let trapReported = false;
  function reportTrap(error) {
    if (trapReported || !(error instanceof WebAssembly.RuntimeError)) return;
    if (!program.canReport()) return;
    trapReported = true;
    program.report(kTrapEvent, error.message);
  }
  page.addEventListener("error", (event) => reportTrap(event.error));
  page.addEventListener("unhandledrejection", (event) => reportTrap(event.reason));
  // Ruffle reports some of its failures itself, with the error.
  const console = page.console;
  const consoleError = console.error;
  console.error = function () {
    for (const argument of arguments) reportTrap(argument);
    return consoleError.apply(console, arguments);
  };
}
