// What the page tells the user (kUserNote reports), in English: the program
// shows each in the user's language, and xgettext reads them here, by the
// name note(), for its catalogue.
const note = (text) => text;

export const kNoEffectsNote = note(
  "the web view cannot start WebGL 2, so movies are drawn without their filters, " +
    "blend modes and BitmapData.draw (Ruffle's canvas renderer)",
);
