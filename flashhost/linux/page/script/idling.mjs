// A still stage costs little, as under Flash, which drew only what changed.
// Ruffle ticks and draws the whole stage at every animation frame; while
// nothing on the stage changes, the page holds Ruffle's animation frames
// back and lets it tick a few times a second, and at the first change on
// the stage, or the first mouse or key event, every frame again at once.
// Whether the stage changed the page sees by reading the drawn stage back,
// shrunk to a small picture, in the frame that drew it.
import { kConsoleInfo } from "./protocol.mjs";
import {
  kMostFramesPerTick,
  kMovieReadEvent,
  movieHeaderOf,
  paceAnimationFrames,
  stageCanvasOf,
} from "./ruffle_0_6_0.mjs";

// The picture the stage is shrunk to: each of its pixels the mean of a
// block of the stage's (mipmapped), so that a small change shows too.
const kLookWidth = 160;
const kLookHeight = 120;
// While frames are drawn at their pace, a look at most this often.
const kLookEveryMs = 250;
// A stage unchanged this long is still.
const kStillAfterMs = 1000;
// The slowest pace: a change drawn at a still tick shows within a sixth of
// a second, with a frame to composite it.
const kLongestTickMs = 140;
// The events that bring every frame back before Ruffle hears them, so that
// it answers them in the next frame.
const kInputEvents = {
  pointerdown: "a mouse press",
  pointerup: "a mouse release",
  pointermove: "the mouse moving",
  wheel: "the mouse wheel",
  keydown: "a key",
  keyup: "a key",
  touchstart: "a touch",
};

// Returns whether the stage is still now, for what measures the pace of
// the display (always false with idling off).
export function idleWhileStill(page, program, options) {
  if (!options.idle) return () => false;
  const nativeRequest = page.requestAnimationFrame.bind(page);
  const log = (text) => {
    if (options.logConsole && program.canReport()) program.report(kConsoleInfo, "idling: " + text);
  };

  const waiting = new Map();
  let lastId = 0;
  let frameAsked = false;
  let timer = null;
  let ticking = false;
  let lastTickAt = -Infinity;
  let displayFrameMs = 1000 / 60;

  let still = false;
  let stillSince = 0;
  let stillDrawings = 0;
  let tickMs = kLongestTickMs;

  function request(callback) {
    const id = ++lastId;
    waiting.set(id, callback);
    if (!ticking) schedule();
    return id;
  }
  function cancel(id) {
    waiting.delete(id);
  }
  function schedule() {
    if (frameAsked || timer !== null || waiting.size === 0) return;
    // The frame that comes after the timer is a display frame late at most.
    const wait = still ? lastTickAt + tickMs - displayFrameMs - page.performance.now() : 0;
    if (wait > 0) {
      timer = page.setTimeout(() => {
        timer = null;
        schedule();
      }, wait);
      return;
    }
    frameAsked = true;
    nativeRequest(onFrame);
  }
  function onFrame(now) {
    frameAsked = false;
    if (now - lastTickAt < 2 * displayFrameMs) {
      displayFrameMs = 0.9 * displayFrameMs + 0.1 * Math.max(now - lastTickAt, 1);
    }
    lastTickAt = now;
    const callbacks = Array.from(waiting.values());
    waiting.clear();
    ticking = true;
    for (const callback of callbacks) {
      try {
        callback(now);
      } catch (error) {
        // As a native animation frame would: the error is the page's.
        page.setTimeout(() => {
          throw error;
        });
      }
    }
    ticking = false;
    if (still) stillDrawings++;
    look(now);
    schedule();
  }
  paceAnimationFrames(page, request, cancel);

  // The look at the stage.
  let player = null;
  let canvas = null;
  let lastLookAt = -Infinity;
  let sameSince = 0;
  let seen = null;
  let context = null;
  function pictureContext() {
    if (context) return context;
    const picture = page.document.createElement("canvas");
    picture.width = kLookWidth;
    picture.height = kLookHeight;
    context = picture.getContext("2d", { willReadFrequently: true });
    context.globalCompositeOperation = "copy";
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = "medium";
    return context;
  }

  // The stage shrunk to the picture; null when it cannot be read. Ruffle
  // paints the whole stage at every drawing, its colour opaque: a picture
  // all blank is a drawing buffer read too late, not the stage.
  function readBack(source) {
    try {
      const picture = pictureContext();
      picture.drawImage(source, 0, 0, kLookWidth, kLookHeight);
      const data = picture.getImageData(0, 0, kLookWidth, kLookHeight).data;
      const pixels = new Uint32Array(data.buffer, data.byteOffset, data.byteLength / 4);
      return pixels.some((pixel) => pixel !== 0) ? pixels : null;
    } catch {
      return null;
    }
  }
  let blankSince = null;
  let toldUnreadable = false;

  function look(now) {
    if (!still && now - lastLookAt < kLookEveryMs) return;
    if (!canvas || !canvas.isConnected) canvas = stageCanvasOf(player);
    if (!canvas || !canvas.width || !canvas.height) return;
    lastLookAt = now;
    const pixels = readBack(canvas);
    if (!pixels) {
      // A stage that cannot be read is never still: every frame is drawn.
      // Before its first drawing it is blank too.
      seen = null;
      if (blankSince === null) blankSince = now;
      if (!toldUnreadable && now - blankSince > 2 * kStillAfterMs) {
        toldUnreadable = true;
        log("the stage cannot be read back: every frame drawn");
      }
      wake("a stage that cannot be read back");
      return;
    }
    blankSince = null;
    const same = seen !== null && samePixels(seen, pixels);
    seen = pixels;
    if (!same) {
      sameSince = now;
      if (still) wake("the stage changed");
      return;
    }
    if (!still && now - sameSince >= kStillAfterMs) {
      still = true;
      stillSince = now;
      stillDrawings = 0;
      log("the stage is still: a tick every " + Math.round(tickMs) + " ms");
    }
  }
  function wake(why) {
    sameSince = page.performance.now();
    if (!still) return;
    still = false;
    log(
      "every frame again, for " +
        why +
        ", after " +
        stillDrawings +
        " drawings in " +
        Math.round(page.performance.now() - stillSince) +
        " ms",
    );
    if (timer !== null) {
      page.clearTimeout(timer);
      timer = null;
    }
    schedule();
  }

  for (const [type, why] of Object.entries(kInputEvents)) {
    page.addEventListener(type, () => wake(why), { capture: true, passive: true });
  }
  page.document.addEventListener(
    kMovieReadEvent,
    (event) => {
      player = event.target;
      canvas = null;
      seen = null;
      blankSince = null;
      // A tick within the frames Ruffle runs at one tick, a frame to spare.
      tickMs = Math.min(kLongestTickMs, (kMostFramesPerTick - 1) * movieHeaderOf(event).frameMs);
      wake("a new movie");
    },
    true,
  );
  return () => still;
}

function samePixels(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) {
    if (a[i] !== b[i]) return false;
  }
  return true;
}
