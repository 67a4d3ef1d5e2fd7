// Device text in the fonts courseware names, as Windows names them
// (page/CMakeLists.txt makes the files). Ruffle takes every glyph of a text
// from one font, so each Chinese face draws Latin letters too, and calls a
// face by its first Unicode family name. A name it does not know is drawn
// in the sans face, WenQuanYi Micro Hei, whose first name is its
// Traditional Chinese one: so are 黑体, SimHei, 微软雅黑 and Microsoft
// YaHei. _serif and _typewriter are the Song face, whose Latin letters are
// serif and of one width, as Windows draws Chinese in them; typed Chinese
// shows in them too. Ruffle's own font stays as the fallback, should these
// fail to load.
import { kDeviceFontFiles, kHostOrigin } from "./protocol.mjs";
import { renamedFace } from "./font_renaming.mjs";
import { addressOf } from "./addresses.mjs";

export const kDeviceFonts = [...kDeviceFontFiles];
export const kDefaultFonts = {
  sans: ["文泉驛微米黑", "Noto Sans"],
  serif: ["宋体", "Noto Sans"],
  typewriter: ["宋体", "Noto Sans"],
};

// Ruffle copies every face into every player, some 4.5 MiB for each name
// of a Chinese face (scripts/bench-fonts), so the other names courseware
// gives these faces are handed to a player only when its movie names them:
// the face renamed here, in memory. Each with the face it is drawn in
// (FangSong has no free face: the Song face is the nearest), and its bytes
// as a movie of Flash 5 or older writes it on a Chinese Windows.
const kFaceAliases = [
  { name: "新宋体", file: "arphic-song.ttc", gbk: "d0c2cbcecce5" },
  { name: "NSimSun", file: "arphic-song.ttc" },
  { name: "仿宋", file: "arphic-song.ttc", gbk: "b7c2cbce" },
  { name: "仿宋_GB2312", file: "arphic-song.ttc", gbk: "b7c2cbce5f474232333132" },
  { name: "FangSong", file: "arphic-song.ttc" },
  { name: "楷体_GB2312", file: "arphic-kai.ttf", gbk: "bfaccce55f474232333132" },
  { name: "KaiTi", file: "arphic-kai.ttf" },
];
// The faces a player is handed only when a movie that plays in it writes a
// name Ruffle draws in them (some 4.5 MiB each, which Ruffle copies into
// every player): their own names, in UTF-8 or as a Chinese Windows writes
// them, and those Ruffle draws in its serif and typewriter faces when no face
// answers to them. Every other name is drawn in the sans face, which every
// player gets, as it gets Liberation's small faces.
const kNamedFaces = [
  {
    file: "arphic-song.ttc",
    names: ["宋体", "SimSun", "AR PL SungtiL GB", "_serif", "_typewriter", "Courier", "Consolas", "NSimSun"],
    gbk: ["cbcecce5"],
  },
  { file: "arphic-kai.ttf", names: ["楷体", "AR PL KaitiM GB"], gbk: ["bfaccce5"] },
];
// The page's own address of a face renamed: tobrin://app/font-alias/<name>.
const kAliasRoot = kHostOrigin + "font-alias/";
// The device fonts are megabytes, which Ruffle fetches again for every
// movie: the web process reads them itself rather than have them cross
// from the program in pieces.
const kHostFileTypes = { ttf: "font/ttf", ttc: "font/collection" };

// Whether `bytes` hold `pattern` other than as the start of a longer name
// ("仿宋" in "仿宋_GB2312").
function holds(bytes, pattern) {
  for (let at = bytes.indexOf(pattern[0]); at >= 0; at = bytes.indexOf(pattern[0], at + 1)) {
    let i = 1;
    while (i < pattern.length && bytes[at + i] === pattern[i]) ++i;
    if (i === pattern.length && bytes[at + i] !== 0x5f /* _ */) return true;
  }
  return false;
}

function fromHex(hex) {
  return Uint8Array.from(hex.match(/../g), (pair) => parseInt(pair, 16));
}

// Whether `bytes` hold `pattern` as a whole name: not followed by more of
// a name ("Courier" in "Courier New").
function holdsWhole(bytes, pattern) {
  for (let at = bytes.indexOf(pattern[0]); at >= 0; at = bytes.indexOf(pattern[0], at + 1)) {
    let i = 1;
    while (i < pattern.length && bytes[at + i] === pattern[i]) ++i;
    if (i < pattern.length) continue;
    if (!isMoreOfName(bytes[at + i])) return true;
  }
  return false;
}

// A byte that goes on with a Latin name: a letter, a digit, "_" or a blank.
function isMoreOfName(byte) {
  const letter = byte | 0x20;
  return byte === 0x20 || byte === 0x5f || (byte >= 0x30 && byte <= 0x39) || (letter >= 0x61 && letter <= 0x7a);
}

// The files of kNamedFaces a movie's tags (movieTags) write a name of.
function namedFacesIn(tags) {
  const encoder = new TextEncoder();
  return kNamedFaces
    .filter(
      (face) =>
        face.names.some((name) => holdsWhole(tags, encoder.encode(name))) ||
        face.gbk.some((hex) => holdsWhole(tags, fromHex(hex))),
    )
    .map((face) => face.file);
}

// The names of kFaceAliases a movie's tags (movieTags) write.
function aliasesIn(tags) {
  try {
    if (!tags) return [];
    const encoder = new TextEncoder();
    return kFaceAliases
      .filter(
        (alias) =>
          holds(tags, encoder.encode(alias.name)) ||
          (alias.gbk && holds(tags, fromHex(alias.gbk))),
      )
      .map((alias) => alias.name);
  } catch (e) {
    return [];
  }
}

// The faces the page's players get, and the fonts' part in the page's
// fetches.
export class DeviceFonts {
  constructor(program) {
    this.program = program;
    // The alias names the movies of this page have written. A movie that
    // another loads plays in its parent's player, with the faces that has:
    // its names reach the players of the movies after it. So do the faces
    // of kNamedFaces the movies have named.
    this.namedAliases = new Set();
    this.namedFaces = new Set();
  }

  // The tags (movieTags) of a movie the page has read: the names it writes
  // are those of the players made from then on.
  noteMovie(tags) {
    if (!tags) return;
    for (const name of aliasesIn(tags)) this.namedAliases.add(name);
    for (const file of namedFacesIn(tags)) this.namedFaces.add(file);
  }

  // The fonts the player of a movie is handed, its family (readFamily)
  // read: the faces that it and the movies it may load name, with the
  // faces every player gets, and those the page's movies named before; every
  // face when the family is not known whole.
  sources(family) {
    for (const movie of family.movies) this.noteMovie(movie.tags);
    const files = kDeviceFonts.filter(
      (file) => family.unknown || this.namedFaces.has(file) || !kNamedFaces.some((face) => face.file === file),
    );
    return files.concat([...this.namedAliases].map((name) => kAliasRoot + encodeURIComponent(name)));
  }

  // The response to a fetch of `input`, when it is a device font or a face
  // renamed; else null.
  answer(input) {
    const address = addressOf(input);
    const face = address === null ? null : this.renamedFaceAt(address);
    if (face) return new Response(face, { headers: { "Content-Type": "font/ttf" } });
    const file = hostFileAt(input);
    const bytes = file && this.program.hostFile(file.path);
    return bytes ? new Response(bytes, { headers: { "Content-Type": file.type } }) : null;
  }

  // A movie a movie loads (`tags`, its tags to come): the names it writes
  // are kept for the next player.
  noteFetched(tags) {
    tags.then((movie) => this.noteMovie(movie)).catch(() => {});
  }

  renamedFaceAt(address) {
    if (!address.startsWith(kAliasRoot)) return null;
    const name = decodeURIComponent(address.slice(kAliasRoot.length));
    const alias = kFaceAliases.find((each) => each.name === name);
    const bytes = alias && this.program.hostFile(alias.file);
    return bytes ? renamedFace(bytes, name) : null;
  }
}

// The host's file a fetch of `input` (an address, not a request) names,
// with its type; null when it names none the web process reads itself.
function hostFileAt(input) {
  if (typeof input !== "string" && !(input instanceof URL)) return null;
  let path;
  try {
    const url = new URL(input, kHostOrigin);
    if (!url.href.startsWith(kHostOrigin) || url.search || url.hash) return null;
    path = decodeURIComponent(url.href.slice(kHostOrigin.length));
  } catch (e) {
    return null;
  }
  const type = kHostFileTypes[path.slice(path.lastIndexOf(".") + 1)];
  return type ? { path: path, type: type } : null;
}
