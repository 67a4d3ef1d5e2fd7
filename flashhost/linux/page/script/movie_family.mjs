// A movie and the movies it may load into itself, read before Ruffle plays
// it: what they need of the drawing and which faces they name. A movie it
// loads plays in its player, with the renderer and the faces the player
// was made with.
import { kHostOrigin } from "./protocol.mjs";
import { driveUrlFor } from "./addresses.mjs";
import { movieNeeds } from "./movie_needs.mjs";
import { movieTags } from "./movie_tags.mjs";

// How many movies a movie and those it loads may make the page read before
// it plays; past that, the family is not known whole.
const kMostMoviesRead = 24;

// The family of the movie at `url`, whose tags the page read (`tags`, or
// null): { movies: [{ url, tags, needs }], addresses, unknown }, `unknown`
// saying why the family is not known whole (null when it is): a movie that
// cannot be read, one that loads movies by names it computes, or too many.
// `tagsAt(address)` reads another movie's tags: undefined when the disc
// holds none, null when it cannot be read.
export async function readFamily(url, tags, tagsAt) {
  const family = { movies: [], addresses: new Set([url]), unknown: null };
  const base = new URL(".", url).href;
  let pending = [{ url, tags }];
  while (pending.length > 0) {
    const next = [];
    for (const movie of pending) {
      if (!movie.tags) return { ...family, unknown: `${nameOf(movie.url)} could not be read` };
      const needs = movieNeeds(movie.tags);
      family.movies.push({ ...movie, needs });
      if (needs.computesLoads || (needs.loads && needs.children.length === 0)) {
        return { ...family, unknown: `${nameOf(movie.url)} loads movies it names as it plays` };
      }
      for (const name of needs.children) {
        const address = childAddress(name, base);
        if (!address) return { ...family, unknown: `${nameOf(movie.url)} loads movies it names as it plays` };
        if (family.addresses.has(address)) continue;
        family.addresses.add(address);
        if (family.addresses.size > kMostMoviesRead) return { ...family, unknown: "it loads many movies" };
        next.push(address);
      }
    }
    pending = await Promise.all(next.map(async (address) => ({ url: address, tags: await tagsAt(address) })));
    // A movie the disc does not hold is never loaded.
    pending = pending.filter((movie) => movie.tags !== undefined);
  }
  return family;
}

// The tags of the movie at `address`, fetched with `fetch`; undefined when
// there is none, null when it cannot be read.
export async function tagsFetched(fetch, address) {
  try {
    const response = await fetch(address);
    const bytes = response.ok ? new Uint8Array(await response.arrayBuffer()) : null;
    if (!bytes || bytes.length === 0) return undefined;
    return await movieTags(bytes);
  } catch (e) {
    return undefined;
  }
}

export function nameOf(url) {
  return decodeURIComponent(String(url).replace(/[?#].*$/, "").replace(/^.*\//, ""));
}

// The address of a movie a movie names, as Ruffle finds it from the
// movie's folder; null for a name the movie computes (nothing before
// ".swf", or a folder) or one off the disc.
function childAddress(name, base) {
  const stem = name.replace(/\.swf$/i, "");
  if (stem === "" || /[\\/]$/.test(stem)) return null;
  const drive = driveUrlFor(name);
  if (drive) return drive;
  if (/^[a-z][a-z0-9+.-]*:/i.test(name)) return null;
  try {
    const url = new URL(name.replace(/\\/g, "/"), base);
    return url.href.startsWith(kHostOrigin) ? url.href : null;
  } catch (e) {
    return null;
  }
}
