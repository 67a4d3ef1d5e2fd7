// How Ruffle draws the stage: which renderer and quality for each movie, the
// quality lowered while a movie falls behind and raised once it keeps up,
// at which pixel ratio, and the user's note when it can only draw without
// effects.
import { kDrawingChange, kUserNote } from "./protocol.mjs";
import { nameOf } from "./movie_family.mjs";
import { movieNeeds } from "./movie_needs.mjs";
import { kNoEffectsNote } from "./user_notes.mjs";
import { kMovieReadEvent, movieHeaderOf, setStageQuality, stageQualityOf } from "./ruffle_0_6_0.mjs";

// The drawing contexts of the renderers that draw everything courseware
// draws (filters, blend modes, BitmapData.draw): Ruffle 0.6.0 falls back to
// its canvas renderer, which draws none of them, only when neither starts.
const kFullRendererContexts = ["webgpu", "webgl2"];
const kCanvas = "canvas";

// Ruffle's settings: only its wgpu renderer draws everything courseware
// draws; WebGPU where the web view offers it, else WebGL. Ruffle falls back
// to its other renderers on its own.
export function drawingConfig(page, options) {
  return {
    preferredRenderer: options.renderer || wgpuOf(page),
    quality: options.quality || "high",
  };
}

function wgpuOf(page) {
  return page.navigator.gpu ? "webgpu" : "wgpu-webgl";
}

// Draws the stage at another resolution than the screen's, for the
// benchmark.
export function setPixelRatio(page, options) {
  if (options.pixelRatio === null) return;
  Object.defineProperty(page, "devicePixelRatio", { get: () => options.pixelRatio });
}


// Each movie's renderer and quality. With a GPU, wgpu draws every movie at
// "high". Drawn in software, anti-aliasing at "high" costs a busy
// animation its frames with wgpu (Mesa rasterises four samples a pixel),
// where Ruffle's canvas renderer keeps them: a movie that needs nothing only
// wgpu draws, nor does any movie it may load, is drawn by the canvas
// renderer; the others by wgpu, whose quality the page lowers while the
// movie falls behind (QualityGovernor).
export class DrawingChoice {
  constructor(page, { program, options }) {
    this.page = page;
    this.program = program;
    this.options = options;
    // The movie being played, its renderer and the movies read for it.
    this.current = null;
    // Movies that loaded a movie with effects the page could not foresee.
    this.learned = new Set();
  }

  // The load options of the movie at `url`, of the family the page read
  // (readFamily), and whether its quality is the page's to change.
  choose(url, family) {
    const quality = this.options.quality || "high";
    if (!this.options.software) {
      return { renderer: this.options.renderer || wgpuOf(this.page), quality, adapts: false };
    }
    const needs = this.learned.has(url)
      ? { wgpu: true, why: "a movie it loaded as it played draws effects", ownQuality: false }
      : needsOf(family);
    const renderer = this.options.renderer || (needs.wgpu ? wgpuOf(this.page) : kCanvas);
    this.current = { url, renderer, read: new Set(family.addresses) };
    const adapts = renderer !== kCanvas && !this.options.quality && !needs.ownQuality;
    this.program.report(
      kDrawingChange,
      `${nameOf(url)}: ${renderer} at quality ${quality}` +
        (this.options.renderer ? "" : ` (${needs.why})`) +
        (needs.ownQuality ? ", the quality the movie sets" : ""),
    );
    return { renderer, quality, adapts };
  }

  // A movie fetched at `address` as the current one plays (`fetchedTags`,
  // its tags to come): one the page did not read beforehand that draws
  // effects, under the canvas renderer, makes wgpu draw the current movie
  // from its next load on.
  noteFetched(address, fetchedTags) {
    const current = this.current;
    if (!current || current.renderer !== kCanvas || current.read.has(address)) return;
    current.read.add(address);
    fetchedTags
      .then((tags) => {
        if (!tags || !movieNeeds(tags).effects || this.learned.has(current.url)) return;
        this.learned.add(current.url);
        this.program.report(
          kDrawingChange,
          `${nameOf(current.url)}: ${nameOf(address)}, loaded as it played, draws effects the ` +
            "canvas renderer leaves out: wgpu draws it from its next load",
        );
      })
      .catch(() => {});
  }
}

// Whether the family needs what only wgpu draws, and whether any of it
// sets its own quality: a family not known whole may.
function needsOf(family) {
  const ownQuality = family.movies.some((movie) => movie.needs.ownQuality);
  const drawsEffects = family.movies.find((movie) => movie.needs.effects);
  if (drawsEffects) return { wgpu: true, why: `${nameOf(drawsEffects.url)} draws effects`, ownQuality };
  if (family.unknown) return { wgpu: true, why: family.unknown, ownQuality };
  return { wgpu: false, why: "no effects", ownQuality };
}

// The quality steps, from the best the page sets.
const kQualities = ["high", "medium", "low"];
// The frame rate is measured over spells of a second; a movie falls behind
// when its page draws fewer than 90 % of its frames, and has room to spare
// when the page's animation frames come at least 1.4 times as often as its
// frames (or at 55 a second).
const kSpellMs = 1000;
const kBehind = 0.9;
const kRoom = 1.4;
const kMostRoomRate = 55;
// Spells in a row before a change: lowered after 3, raised after 5, and
// after 5 more for each raise the movie could not keep up with.
const kSpellsToLower = 3;
const kSpellsToRaise = 5;
// The first seconds of a movie compile its shaders: not counted.
const kSettleMs = 2000;

// Lowers the stage's quality while the movie falls behind its frame rate
// for a sustained spell and raises it again once it keeps up with room to
// spare, through Ruffle's quality entries of its context menu, each change
// a line of the call log. A movie's frames are drawn in the page's
// animation frames: when drawing takes longer than a frame, they come as
// seldom as the movie's. They are counted at the display's own pace
// (`animationFrame`), and not while the stage is still (`stageStill`):
// the web view then holds the display's frames back as well, and the slower
// pace a still page is drawn at is no sign of a movie falling behind.
export class QualityGovernor {
  constructor(page, program, animationFrame, stageStill) {
    this.page = page;
    this.program = program;
    this.animationFrame = animationFrame;
    this.stageStill = stageStill;
    this.run = null;
  }

  // Governs the movie at `url`, in the player's `inner` part, from when
  // its header has been read (`header`: movieHeaderOf).
  start(url, inner, header, quality) {
    this.stop();
    const run = { url, inner, frameMs: header.frameMs, quality, set: quality, behind: 0, room: 0, raises: 0 };
    run.lastRaise = -Infinity;
    this.run = run;
    const page = this.page;
    let spellStart = null;
    let ticks = 0;
    const tick = (now) => {
      if (this.run !== run) return;
      if (spellStart === null || page.document.hidden || this.stageStill()) {
        spellStart = now + kSettleMs;
        ticks = 0;
      } else if (now >= spellStart) {
        ++ticks;
        if (now - spellStart >= kSpellMs) {
          this.spell(run, (ticks * 1000) / (now - spellStart), now);
          spellStart = now;
          ticks = 0;
        }
      }
      this.animationFrame(tick);
    };
    this.animationFrame(tick);
  }

  stop() {
    this.run = null;
  }

  spell(run, rate, now) {
    const movieRate = 1000 / run.frameMs;
    const step = kQualities.indexOf(run.quality);
    run.behind = rate < kBehind * movieRate ? run.behind + 1 : 0;
    run.room = rate >= Math.min(kRoom * movieRate, kMostRoomRate) ? run.room + 1 : 0;
    if (run.behind >= kSpellsToLower && step + 1 < kQualities.length) {
      // Fell behind soon after a raise: wait longer before the next.
      if (now - run.lastRaise < (kSpellsToRaise + kSpellsToLower + 2) * kSpellMs) ++run.raises;
      this.change(run, kQualities[step + 1], rate, movieRate, "lowered");
    } else if (run.room >= kSpellsToRaise * (1 + run.raises) && step > 0) {
      run.lastRaise = now;
      this.change(run, kQualities[step - 1], rate, movieRate, "raised");
    }
  }

  async change(run, quality, rate, movieRate, how) {
    run.behind = 0;
    run.room = 0;
    if (run.changing) return;
    const shown = stageQualityOf(run.inner);
    const report = (text) => this.program.report(kDrawingChange, `${nameOf(run.url)}: ${text}`);
    if (shown === null) {
      report(`quality stays ${run.quality}: the movie turned its menu off`);
      this.stop();
      return;
    }
    if (shown !== run.set) {
      report(`quality stays ${shown}, the quality the movie set`);
      this.stop();
      return;
    }
    run.changing = true;
    const changed = await setStageQuality(run.inner, quality);
    run.changing = false;
    if (!changed || this.run !== run) return;
    report(
      `quality ${how} to ${quality}: ${rate.toFixed(1)} frames a second of ${movieRate.toFixed(0)}`,
    );
    run.quality = quality;
    run.set = quality;
  }
}

// Which drawing contexts the page got; once the player has chosen its
// renderer (a movie's header is read), the user is told when it is one
// that draws no effects. Unless the program chose the renderer; where the
// page chose the canvas renderer, a WebGL 2 context is tried once, and
// let go, to tell whether a movie with effects could be drawn.
export function watchRenderer(page, program, options) {
  const startedContexts = new Set();
  const nativeGetContext = page.HTMLCanvasElement.prototype.getContext;
  page.HTMLCanvasElement.prototype.getContext = function (type) {
    const context = nativeGetContext.apply(this, arguments);
    if (context) startedContexts.add(String(type));
    return context;
  };
  let checked = false;
  let chosen = null;
  function check() {
    if (checked || options.renderer) return;
    checked = true;
    if (chosen === kCanvas) tryWebGl2();
    if (kFullRendererContexts.some((type) => startedContexts.has(type))) return;
    program.report(kUserNote, kNoEffectsNote);
  }
  function tryWebGl2() {
    try {
      const context = page.document.createElement("canvas").getContext("webgl2");
      const loser = context && context.getExtension("WEBGL_lose_context");
      if (loser) loser.loseContext();
    } catch (e) {
      // No context: the note says so.
    }
  }
  return {
    watch: (player) => player.addEventListener(kMovieReadEvent, check),
    // The renderer the page chose for the movie being loaded.
    chose: (renderer) => {
      chosen = renderer;
    },
  };
}

// Calls `read` with the movie's header once Ruffle has read it.
export function whenMovieRead(player, read) {
  player.addEventListener(kMovieReadEvent, (event) => read(movieHeaderOf(event)));
}
