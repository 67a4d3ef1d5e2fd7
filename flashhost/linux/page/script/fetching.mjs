// What the page's fetches (Ruffle's and its own) are made of: a drive path
// goes to the drive, a device font is read in the web process, and a movie a
// movie loads is read for the faces it names and the effects it draws.
import { addressOf, withDriveUrl } from "./addresses.mjs";

export function routeFetches(page, fonts, nativeFetch, drawing) {
  page.fetch = function (input, init) {
    input = withDriveUrl(input);
    const answer = fonts.answer(input);
    if (answer) return Promise.resolve(answer);
    const fetched = nativeFetch(input, init);
    fonts.noteFetched(addressOf(input), fetched);
    drawing.noteFetched(addressOf(input), fetched);
    return fetched;
  };
}
