// What the Linux program relies on of Ruffle 0.6.0 beyond the configuration
// Ruffle documents, all of it here: package-lock.json pins the version.
// Before moving to another Ruffle, check each in Ruffle's sources and run
// the tests named.
//
// The program's C++ relies on four more of its ways, each pointing here:
// - Ruffle's log lines read "LEVEL origin: message" (ClassifyConsoleLine in
//   page/page_rules.cpp; PageRules tests).
// - Ruffle's background timer is a worker made from a blob, its styles are
//   inline, and it opens an ActionScript 3 movie's links by submitting a
//   form (which catchLinks below takes over, so none is submitted): the
//   page's content security policy allows just these
//   (serving/scheme_server.cpp; DesktopTest, ContainmentTest).
// - A link Ruffle opens reaches the program as a report of the page's
//   (catchLinks; FlashControl's ReceiveReport), or, the last of a frame's
//   without a window, as the web view's navigation
//   (links/navigation_policy.cpp).
// - Ruffle fails to create its player for the language "C", which WebKit
//   reports under LANG=C (PreferredLanguages in
//   web_process/web_process_setup.cpp; ProgramTest under LANG=C).
// And two of the page's modules know a way of Ruffle's that needs no code
// here: it reads no font table's checksum (font_renaming.mjs), and it falls
// back to its canvas renderer only when neither WebGPU nor WebGL 2 starts
// (drawing.mjs: kFullRendererContexts), and it makes a fresh instance, with
// the renderer a load's options prefer, at every load (loading.mjs).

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

// Ruffle opens a movie's link (getURL, navigateToURL) in the page: one with
// variables, and every ActionScript 3 link, by submitting a form it makes
// (action, method, target and the variables as fields); one with a window
// by window.open(address, window); one without by location.assign, which no
// page can take over. The web view opens one new window per click and keeps
// only the last of several navigations asked for in a task, so the first
// two ways hand the link's address to `open` instead, each one, and nothing
// navigates. The address is the one the web view would have gone to: a GET
// form's variables as its query, and without variables the action as the
// movie wrote it, where a GET form adds a bare "?" that Flash never adds.
// Before any of the three, with `openUrlMode` "confirm" (kOpenUrlMode), it
// asks the page's confirm() with kConfirmPrefix and the address (but for a
// javascript: one), then goes on at once, in the same task: so a link
// confirmed and then taken neither way went by location.assign. Once the
// movie's script has run, those go to `open` too, but the last, which the
// web view navigates to and the program decides there. Check
// navigate_to_url in Ruffle's web/src/navigator.rs and run DesktopTest and
// host_workarounds_test.js.
export const kOpenUrlMode = "confirm";
const kConfirmPrefix = "The SWF file wants to open the website ";
export function catchLinks(page, open) {
  const resolved = (address) => {
    try {
      return new URL(String(address), page.location.href).href;
    } catch (_) {
      return String(address);
    }
  };
  // The links confirmed in this task, each with whether a window or form
  // took it.
  let confirmed = [];
  page.confirm = function (message) {
    const text = String(message);
    if (!text.startsWith(kConfirmPrefix)) return false;
    if (confirmed.length === 0) queueMicrotask(openAssigned);
    confirmed.push({ address: text.slice(kConfirmPrefix.length), taken: false });
    return true;
  };
  const take = (address) => {
    const link = confirmed.findLast((each) => !each.taken && each.address === address);
    if (link) link.taken = true;
  };
  function openAssigned() {
    const assigned = confirmed.filter((link) => !link.taken);
    confirmed = [];
    for (const link of assigned.slice(0, -1)) open(link.address);
  }
  page.open = function (address) {
    take(resolved(address));
    open(resolved(address));
    return null;
  };
  page.HTMLFormElement.prototype.submit = function () {
    let address = resolved(this.action);
    take(address);
    if (String(this.method).toLowerCase() !== "post" && this.elements.length > 0) {
      try {
        const url = new URL(address);
        url.search = new URLSearchParams(new page.FormData(this)).toString();
        address = url.href;
      } catch (_) {
        // No address a query can be put on: it goes as it stands.
      }
    }
    open(address);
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

// The player's inner part keeps the instance Ruffle's module made for the
// movie (`instance`, replaced at each load) in a private field of the
// element. Its constructor assigns `instance = null` before anything reads
// it: while the element is made, an `instance` setter on Object.prototype
// sees that assignment, keeps the object whose `element` is the player,
// and gives each its own property back. Check that InnerPlayer's constructor still assigns `this.instance`
// (internal/player/inner.ts) and run QualityTest.
export function createPlayerKeepingInner(page, create) {
  const pageObject = page.Object || Object;
  const prototype = pageObject.prototype;
  const assigned = [];
  pageObject.defineProperty(prototype, "instance", {
    configurable: true,
    set(value) {
      pageObject.defineProperty(this, "instance", {
        value: value,
        writable: true,
        configurable: true,
        enumerable: true,
      });
      assigned.push(this);
    },
  });
  let player;
  try {
    player = create();
  } finally {
    delete prototype.instance;
  }
  // The inner part is the one whose element is the player.
  return { player, inner: assigned.find((object) => object.element === player) || null };
}

// The qualities of the context menu's entries, in Ruffle's order: low,
// medium, high, found by their state rather than their captions, which are
// the user's language's. The three stand together, a separator before the
// first; the stage's quality is the one checked and disabled, the others
// enabled (at "best" none is checked). Ruffle offers them only while the
// movie shows its menu (core/src/context_menu.rs, build_builtin_items).
const kMenuQualities = ["low", "medium", "high"];

function qualityEntriesIn(items) {
  const fits = (item) => item && item.enabled === !item.checked;
  for (let at = 0; at + 3 <= items.length; ++at) {
    const three = items.slice(at, at + 3);
    if (!three[0].separatorBefore || three[1].separatorBefore || three[2].separatorBefore) continue;
    if (!three.every(fits) || three.filter((item) => item.checked).length > 1) continue;
    // Entries of a text field (cut, copy, paste, delete) run on unseparated.
    const next = items[at + 3];
    if (next && !next.separatorBefore) continue;
    const checked = three.findIndex((item) => item.checked);
    return { first: at, quality: checked >= 0 ? kMenuQualities[checked] : "best" };
  }
  return null;
}

// Sets the stage's quality through the context menu's entry; false when the
// menu has none. Ruffle runs an entry's callback asynchronously, with the
// menu it prepared: the menu is cleared once the callback has run.
export async function setStageQuality(inner, quality) {
  const index = kMenuQualities.indexOf(quality);
  const instance = inner && inner.instance;
  if (index < 0 || !instance) return false;
  try {
    const entries = qualityEntriesOf(instance.prepare_context_menu());
    if (!entries) return false;
    await instance.run_context_menu_callback(entries.first + index);
    return true;
  } catch (e) {
    return false;
  } finally {
    clearMenu(instance);
  }
}

// The stage's quality as the context menu shows it, or null when the movie
// has turned its menu off. Preparing the menu runs an ActionScript 2 menu's
// onSelect, as a right-click would.
export function stageQualityOf(inner) {
  const instance = inner && inner.instance;
  if (!instance) return null;
  try {
    const entries = qualityEntriesOf(instance.prepare_context_menu());
    return entries && entries.quality;
  } catch (e) {
    return null;
  } finally {
    clearMenu(instance);
  }
}

function qualityEntriesOf(items) {
  return Array.isArray(items) ? qualityEntriesIn(items) : null;
}

function clearMenu(instance) {
  try {
    instance.clear_custom_menu_items();
  } catch (e) {
    // The instance is gone: nothing is left to clear.
  }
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
