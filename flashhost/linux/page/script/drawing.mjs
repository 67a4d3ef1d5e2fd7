// How Ruffle draws the stage: which renderer and quality, at which pixel
// ratio, and the user's note when it can only draw without effects.
import { kUserNote } from "./protocol.mjs";
import { kMovieReadEvent } from "./ruffle_0_6_0.mjs";

// The drawing contexts of the renderers that draw everything courseware
// draws (filters, blend modes, BitmapData.draw): Ruffle 0.6.0 falls back to
// its canvas renderer, which draws none of them, only when neither starts.
const kFullRendererContexts = ["webgpu", "webgl2"];

// Ruffle's settings: only its wgpu renderer draws everything courseware
// draws; WebGPU where the web view offers it, else WebGL. Ruffle falls back
// to its other renderers on its own.
export function drawingConfig(page, options) {
  return {
    preferredRenderer: options.renderer || (page.navigator.gpu ? "webgpu" : "wgpu-webgl"),
    quality: options.quality || "high",
  };
}

// Draws the stage at another resolution than the screen's, for the
// benchmark.
export function setPixelRatio(page, options) {
  if (options.pixelRatio === null) return;
  Object.defineProperty(page, "devicePixelRatio", { get: () => options.pixelRatio });
}

// Which drawing contexts the page got; once the player has chosen its
// renderer (a movie's header is read), the user is told when it is one
// that draws no effects. Unless the program chose the renderer.
export function watchRenderer(page, program, options) {
  const startedContexts = new Set();
  const nativeGetContext = page.HTMLCanvasElement.prototype.getContext;
  page.HTMLCanvasElement.prototype.getContext = function (type) {
    const context = nativeGetContext.apply(this, arguments);
    if (context) startedContexts.add(String(type));
    return context;
  };
  let checked = false;
  function check() {
    if (checked || options.renderer) return;
    checked = true;
    if (kFullRendererContexts.some((type) => startedContexts.has(type))) return;
    program.report(
      kUserNote,
      "the web view cannot start WebGL 2, so movies are drawn without their filters, " +
        "blend modes and BitmapData.draw (Ruffle's canvas renderer)",
    );
  }
  return { watch: (player) => player.addEventListener(kMovieReadEvent, check) };
}
