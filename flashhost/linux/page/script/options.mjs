// What the program wrote in the page's address.
import {
  kBackgroundOption,
  kCallsInPage,
  kCallsOption,
  kIdleOff,
  kIdleOption,
  kLogOption,
  kPixelRatioOption,
  kQualityOption,
  kRendererOption,
  kSoftwareOption,
} from "./protocol.mjs";

export function readOptions(location) {
  const query = new URLSearchParams(location.search);
  const pixelRatio = Number(query.get(kPixelRatioOption));
  return {
    // Calls answered with null in the page: the call benchmark's baseline.
    answerCallsInPage: query.get(kCallsOption) === kCallsInPage,
    // The console's lines and the movie's trace() lines go to the call log.
    logConsole: query.get(kLogOption) === "1",
    // How Ruffle draws, when the program chose (null: the page chooses).
    renderer: query.get(kRendererOption) || null,
    quality: query.get(kQualityOption) || null,
    pixelRatio: pixelRatio > 0 ? pixelRatio : null,
    // The machine draws in software: the page picks each movie's renderer.
    software: query.get(kSoftwareOption) === "1",
    // The last stage's colour, "#rrggbb", or "".
    background: query.get(kBackgroundOption) || "",
    // Ruffle ticks and draws less often while its stage is still.
    idle: query.get(kIdleOption) !== kIdleOff,
  };
}
