// Each movie's first drawn frame, for the program, and the stage's colour
// behind the stage between movies. The program keeps its splash up, and its
// window unmapped, until the first movie's first frame has been drawn; a
// later movie or a new page after a crash shows the last movie's colour
// while it loads, never a white page.
import { kFirstFrameEvent } from "./protocol.mjs";
import { kMovieReadEvent, movieHeaderOf, whenFirstFrameDrawn } from "./ruffle_0_6_0.mjs";

const kStageColour = /^#[0-9a-fA-F]{6}$/;

export function watchFirstFrames(page, program, options) {
  const document = page.document;
  let colourRule = null;
  function paintBehindStage(colour) {
    if (!kStageColour.test(colour)) return;
    if (!colourRule) {
      colourRule = document.createElement("style");
      document.head.appendChild(colourRule);
    }
    colourRule.textContent = "html, body { background: " + colour + "; }";
  }
  paintBehindStage(options.background);

  let watchedMovie = 0;
  document.addEventListener(
    kMovieReadEvent,
    (event) => {
      const header = movieHeaderOf(event);
      const colour = kStageColour.test(header.backgroundColor) ? header.backgroundColor : "";
      if (colour) paintBehindStage(colour);
      const movie = ++watchedMovie;
      whenFirstFrameDrawn(
        page,
        header.frameMs,
        () => movie === watchedMovie,
        () => program.report(kFirstFrameEvent, colour),
      );
    },
    true,
  );
}
