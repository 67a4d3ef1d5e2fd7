// What the page's fetches (Ruffle's and its own) are made of: a drive path
// goes to the drive, a device font is read in the web process, a movie a
// movie loads is read for the faces it names and the effects it draws, and
// what comes from a drive reads as coming from the address Flash gave it.
import { addressOf, flashAddressFor, withDriveUrl } from "./addresses.mjs";
import { movieTags } from "./movie_tags.mjs";
import { answeredFrom } from "./ruffle_0_6_0.mjs";

const kMovieAddress = /\.swf(?:[?#]|$)/i;

// The response to a fetch of `address`, read as coming from its Flash
// address when it came from a drive (the scheme never redirects).
function underFlashAddress(response, address) {
  const flashAddress = address === null ? null : flashAddressFor(address);
  return flashAddress === null ? response : answeredFrom(response, flashAddress);
}

// Routes the page's fetches, and reads each movie the page plays once: the
// page reads it before Ruffle does (`readMovie`), and Ruffle's fetch of it is
// answered with what the page read.
export function routeFetches(page, fonts, nativeFetch, drawing) {
  // The movie the page read last: its address as Ruffle asks for it, and
  // its bytes until Ruffle has them.
  let read = { address: null, bytes: null, type: null };
  page.fetch = function (input, init) {
    input = withDriveUrl(input);
    const address = addressOf(input);
    if (address !== null && read.bytes !== null && sameAddress(address, read.address)) {
      const response = new Response(read.bytes, {
        headers: read.type ? { "Content-Type": read.type } : {},
      });
      read.bytes = null;
      return Promise.resolve(answeredFrom(response, flashAddressFor(read.address) || read.address));
    }
    const answer = fonts.answer(input);
    if (answer) return Promise.resolve(answer);
    const fetched = nativeFetch(input, init);
    // A movie a movie loads, read once from a copy of the response, for the
    // faces it names and the effects it draws.
    if (address !== null && address !== read.address && kMovieAddress.test(address)) {
      const tags = fetched
        .then((response) => response.clone().arrayBuffer())
        .then((body) => movieTags(new Uint8Array(body)));
      tags.catch(() => {});
      fonts.noteFetched(tags);
      drawing.noteFetched(address, tags);
    }
    return fetched.then((response) => underFlashAddress(response, address));
  };
  return {
    // Reads the movie at `url` for the page, before Ruffle asks for it: its
    // bytes, or null when it cannot be read or another movie was asked for
    // meanwhile.
    async readMovie(url) {
      read = { address: url, bytes: null, type: null };
      let bytes;
      let type;
      try {
        const response = await nativeFetch(url);
        if (!response.ok) return null;
        type = response.headers.get("Content-Type");
        bytes = new Uint8Array(await response.arrayBuffer());
      } catch (e) {
        return null;
      }
      if (read.address !== url) return null;
      read.bytes = bytes;
      read.type = type;
      return bytes;
    },
  };
}

function sameAddress(one, other) {
  try {
    return new URL(one).href === new URL(other).href;
  } catch (e) {
    return one === other;
  }
}
