// The host page's side of the Flash host: plays movies in Ruffle and routes
// every ExternalInterface call of a movie to the program, as the Flash
// runtime does inside its host library. Each duty is a module of its own;
// this one puts them together, before Ruffle's script runs.
import { kHostObjectName, kLastPageCallMethodName, kLoadMethodName, kRufflePrefix } from "./protocol.mjs";
import { kAddressRules } from "./addresses.mjs";
import { catchCalls } from "./calls.mjs";
import {
  DrawingChoice,
  QualityGovernor,
  drawingConfig,
  setPixelRatio,
  watchRenderer,
} from "./drawing.mjs";
import { routeFetches } from "./fetching.mjs";
import { watchFirstFrames } from "./first_frame.mjs";
import { idleWhileStill } from "./idling.mjs";
import { DeviceFonts, kDefaultFonts, kDeviceFonts } from "./fonts.mjs";
import { handLinksToProgram, kLinkConfig } from "./links.mjs";
import { MovieLoader, playFirstMovie } from "./loading.mjs";
import { readOptions } from "./options.mjs";
import { programOf } from "./program.mjs";
import { forwardConsole, reportTraps } from "./reports.mjs";
import { carrySavedProgressOver } from "./saved_progress.mjs";

// Sets the page up in `page`, its window.
export function startPage(page) {
  const options = readOptions(page.location);
  const program = programOf(page);
  const nativeFetch = page.fetch.bind(page);
  // The display's own animation frames, before idling paces Ruffle's.
  const nativeAnimationFrame = page.requestAnimationFrame.bind(page);
  // Ruffle's script runs once the page has been read, after this module.
  const ruffleLoaded = new Promise((resolve) =>
    page.document.addEventListener("DOMContentLoaded", resolve),
  );

  const calls = catchCalls(page, program, options);
  handLinksToProgram(page, program);
  const fonts = new DeviceFonts(program);
  const drawing = new DrawingChoice(page, { program, options });
  const fetches = routeFetches(page, fonts, nativeFetch, drawing);
  // Before Ruffle's script can read a SharedObject.
  carrySavedProgressOver(page);
  forwardConsole(page, program, options);
  reportTraps(page, program);
  setPixelRatio(page, options);
  const renderer = watchRenderer(page, program, options);
  const stageStill = idleWhileStill(page, program, options);
  watchFirstFrames(page, program, options);

  page.RufflePlayer = page.RufflePlayer || {};
  page.RufflePlayer.config = {
    polyfills: false,
    autoplay: "on",
    unmuteOverlay: "hidden",
    splashScreen: false,
    contextMenu: "off",
    letterbox: "on",
    allowScriptAccess: true,
    allowFullscreen: true,
    publicPath: kRufflePrefix,
    urlRewriteRules: kAddressRules,
    ...drawingConfig(page, options),
    ...kLinkConfig,
    // Ruffle's log is only read when the program keeps a log.
    logLevel: options.logConsole ? "info" : "error",
    fontSources: kDeviceFonts,
    defaultFonts: kDefaultFonts,
  };

  const quality = new QualityGovernor(page, program, nativeAnimationFrame, stageStill);
  const loader = new MovieLoader(page, {
    program,
    options,
    fonts,
    fetches,
    renderer,
    drawing,
    quality,
    nativeFetch,
  });
  page[kHostObjectName] = {
    [kLoadMethodName]: (url) => loader.load(url),
    [kLastPageCallMethodName]: calls.lastPageCall,
  };
  playFirstMovie(page, loader, nativeFetch, ruffleLoaded);
}
