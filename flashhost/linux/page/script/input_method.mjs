// Typing through an input method (fcitx5, ibus: pinyin and the like; GTK's
// own, which composes dead keys). Ruffle takes typed text from a hidden
// text box of its own and hands every change of the box to the movie as
// typed characters, then empties the box. An input method composes in that
// box first (the letters so far, a dead key's accent), which is no text
// yet, and which emptying the box breaks off. As on Windows, the movie gets
// only what the input method commits, once: the box's changes while it
// holds a composition stay in the page, and WebKit puts the committed text
// in with a change of its own ("insertFromComposition"), which Ruffle
// takes. Ruffle keeps the box off-screen, where the input method would
// open its candidate window at the screen's corner: it stands where the
// player was last pressed, on the movie's text field as a rule.
import { typingBoxOf } from "./ruffle_0_6_0.mjs";

export function followInputMethod(player) {
  const box = typingBoxOf(player);
  if (!box) return;
  player.shadowRoot.addEventListener(
    "input",
    (event) => {
      if (event.target === box && event.inputType === "insertCompositionText") {
        event.stopImmediatePropagation();
      }
    },
    true,
  );
  // Moved before Ruffle hands the press to the movie, whose text field may
  // then give the box the keyboard; never in the way of the next press.
  box.style.pointerEvents = "none";
  player.addEventListener(
    "pointerdown",
    (event) => {
      const area = player.getBoundingClientRect();
      box.style.left = `${event.clientX - area.left}px`;
      box.style.top = `${event.clientY - area.top}px`;
    },
    true,
  );
}
