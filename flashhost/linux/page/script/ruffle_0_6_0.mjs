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

// Ruffle ticks its movie and draws the whole stage from the page's
// requestAnimationFrame, at every animation frame, whether anything on the
// stage changed or not; its web build looks requestAnimationFrame and
// cancelAnimationFrame up on the window at each call, so the page's own
// pair sets Ruffle's pace. At a tick it runs the frames the time since its
// last tick holds, at most 5, and drops the rest; and it stops a timeline
// sound that drifts more than a second from its frames: a slower pace must
// keep a tick within 5 frames' time (IdleTest, the page's slower ticks).
export const kMostFramesPerTick = 5;
export function paceAnimationFrames(page, request, cancel) {
  page.requestAnimationFrame = request;
  page.cancelAnimationFrame = cancel;
}

// The canvas Ruffle draws the stage on: its renderer's, in the element
// "container" of the player's shadow root. WebGL's and WebGPU's drawing
// is read back (drawImage) only in the task that drew it: once composited,
// the drawing buffer is gone.
export function stageCanvasOf(player) {
  const root = player && player.shadowRoot;
  const container = root ? root.getElementById("container") : null;
  return container ? container.querySelector("canvas") : null;
}
