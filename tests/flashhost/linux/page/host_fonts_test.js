// The faces the page hands each player: the small bundled ones and the sans
// face, the Chinese Song and Kai faces and the other names of a face only
// when a movie that plays in it writes them, renamed in the page.
"use strict";

const test = require("node:test");
const assert = require("node:assert");
const zlib = require("node:zlib");
const { loadPage } = require("./host_page.js");

const kMovie = "tobrin://app/disc/E/index.swf";
const kAlias = "tobrin://app/font-alias/";

function swf(signature, body) {
  const header = Buffer.from(signature + "\x0a\0\0\0\0", "latin1");
  return Buffer.concat([header, body]);
}

// The faces the player of a movie is handed, the disc holding `movies`:
// the device fonts' files and the other names of a face, renamed.
async function facesFor(movies) {
  const { page, loaded } = await loadPage({ answer: (address) => movies[address] || null });
  await page.tobrinHost.load(kMovie);
  assert.strictEqual(loaded.length, 1);
  // (An array of the page's own realm, copied into the test's.)
  const sources = [...loaded[0].fontSources];
  const aliases = sources.filter((url) => url.startsWith(kAlias));
  return {
    files: sources.filter((url) => !url.startsWith(kAlias)),
    aliases: aliases.map((url) => decodeURIComponent(url.slice(kAlias.length))),
  };
}

const kEveryPlayers = ["wqy-microhei-cjk.ttf", "liberation-sans.ttc", "liberation-serif.ttf", "liberation-mono.ttf"];
const kSong = "arphic-song.ttc";
const kKai = "arphic-kai.ttf";
const kEveryFace = [...kEveryPlayers.slice(0, 4), kSong, kKai];

// A movie whose code writes `name` (a DoAction pushing it): one that names a
// movie is read with it.
function movieWriting(name) {
  const pushed = Buffer.concat([Buffer.from([0]), Buffer.from(name + "\0")]);
  const length = Buffer.alloc(2);
  length.writeUInt16LE(pushed.length);
  const action = Buffer.concat([Buffer.from([0x96]), length, pushed, Buffer.from([0])]);
  const tag = Buffer.alloc(2);
  tag.writeUInt16LE((12 << 6) | 63);
  const tagLength = Buffer.alloc(4);
  tagLength.writeUInt32LE(action.length);
  return swf("FWS", Buffer.concat([Buffer.from([0, 0, 30, 1, 0]), tag, tagLength, action, Buffer.from([0, 0])]));
}

test("a player gets the faces its movie, or a movie it may load, names, and no more", async () => {
  const gbk = (hex) => Buffer.from(hex, "hex");
  const cases = [
    // the movie's bytes, the files its player gets, the other names of faces
    [swf("FWS", Buffer.from("\0Arial\0宋体\0")), [...kEveryPlayers, kSong], []],
    [swf("FWS", Buffer.from("\0Courier New\0Times New Roman\0")), kEveryPlayers, []],
    // Ruffle draws these in its typewriter and serif faces, the Song face.
    [swf("FWS", Buffer.from("\0Courier\0")), [...kEveryPlayers, kSong], []],
    [swf("FWS", Buffer.from("\0_typewriter\0")), [...kEveryPlayers, kSong], []],
    [swf("FWS", Buffer.from("\0楷体\0")), [...kEveryPlayers, kKai], []],
    [swf("FWS", Buffer.from("\0仿宋_GB2312\0KaiTi\0")), kEveryPlayers, ["仿宋_GB2312", "KaiTi"]],
    [swf("FWS", Buffer.from("\0仿宋\0")), kEveryPlayers, ["仿宋"]],
    // As Flash 5 wrote it on a Chinese Windows, compressed, with bytes after
    // the compressed data.
    [
      swf(
        "CWS",
        Buffer.concat([
          zlib.deflateSync(
            Buffer.concat([gbk("00d0c2cbcecce500"), gbk("bfaccce55f47423233313200"), gbk("bfaccce500")]),
          ),
          Buffer.from("junk"),
        ]),
      ),
      [...kEveryPlayers, kSong, kKai],
      ["新宋体", "楷体_GB2312"],
    ],
    // Compressed in a way the page cannot read, or no movie: every face,
    // as the movie may name any.
    [swf("ZWS", Buffer.from("\0KaiTi\0")), kEveryFace, []],
    [Buffer.from("not a movie"), kEveryFace, []],
  ];
  for (const [bytes, files, aliases] of cases) {
    const faces = await facesFor({ [kMovie]: bytes });
    assert.deepStrictEqual(faces, { files, aliases }, bytes.toString("latin1"));
  }
  // A shell that names none loading a lesson that names the Kai face.
  const lesson = "tobrin://app/disc/E/lesson1.swf";
  const shell = await facesFor({ [kMovie]: movieWriting("lesson1.swf"), [lesson]: movieWriting("楷体") });
  assert.deepStrictEqual(shell.files, [...kEveryPlayers, kKai]);
  // One that computes the name of the movie it loads may load any.
  const computing = await facesFor({ [kMovie]: movieWriting("loadMovie") });
  assert.deepStrictEqual(computing.files, kEveryFace);
});

// A font of the given tables (a collection of one face when `collection`).
function font(tables, collection) {
  const start = collection ? 16 : 0;
  const directory = 12 + 16 * tables.length;
  let size = start + directory;
  for (const [, body] of tables) size += (body.length + 3) & ~3;
  const out = Buffer.alloc(size);
  if (collection) {
    out.write("ttcf", 0, "latin1");
    out.writeUInt32BE(0x00010000, 4);
    out.writeUInt32BE(1, 8);
    out.writeUInt32BE(start, 12);
  }
  out.writeUInt32BE(0x00010000, start);
  out.writeUInt16BE(tables.length, start + 4);
  let at = start + directory;
  tables.forEach(([tag, body], i) => {
    const record = start + 12 + 16 * i;
    out.write(tag, record, "latin1");
    out.writeUInt32BE(at, record + 8);
    out.writeUInt32BE(body.length, record + 12);
    body.copy(out, at);
    at += (body.length + 3) & ~3;
  });
  return out;
}

// The tables of a font file, by tag; and the family name of its name table.
function tablesOf(bytes) {
  const tables = {};
  for (let i = 0; i < bytes.readUInt16BE(4); ++i) {
    const record = 12 + 16 * i;
    const offset = bytes.readUInt32BE(record + 8);
    const length = bytes.readUInt32BE(record + 12);
    tables[bytes.toString("latin1", record, record + 4)] = bytes.subarray(offset, offset + length);
  }
  return tables;
}
function familyOf(name) {
  const strings = name.readUInt16BE(4);
  for (let i = 0; i < name.readUInt16BE(2); ++i) {
    const record = 6 + 12 * i;
    if (name.readUInt16BE(record + 6) !== 1) continue;
    const at = strings + name.readUInt16BE(record + 10);
    const text = name.subarray(at, at + name.readUInt16BE(record + 8));
    return Buffer.from(text).swap16().toString("utf16le");
  }
  return null;
}

test("an alias is its face renamed", async () => {
  const glyphs = Buffer.from("the outlines of the face");
  const head = Buffer.from("head table");
  const original = [["glyf", glyphs], ["head", head], ["name", Buffer.from("楷体")]];
  const cases = [
    ["arphic-kai.ttf", "楷体_GB2312", false],
    ["arphic-song.ttc", "新宋体", true],
  ];
  for (const [file, alias, collection] of cases) {
    const bytes = new Uint8Array(font(original, collection));
    const { page } = await loadPage({ hostFile: (path) => (path === file ? bytes : null) });
    const response = await page.fetch(kAlias + encodeURIComponent(alias));
    const tables = tablesOf(Buffer.from(await response.arrayBuffer()));
    assert.deepStrictEqual(Object.keys(tables).sort(), ["glyf", "head", "name"], file);
    assert.deepStrictEqual(tables.glyf, glyphs, file);
    assert.deepStrictEqual(tables.head, head, file);
    assert.strictEqual(familyOf(tables.name), alias, file);
  }
});

test("the names a movie's movie writes reach the players after it", async () => {
  const kLesson = "tobrin://app/disc/E/lessons/Lesson1.SWF";
  const movies = {
    [kMovie]: swf("FWS", Buffer.from("\0Arial\0")),
    [kLesson]: swf("FWS", Buffer.from("\0KaiTi\0")),
  };
  const { page, loaded } = await loadPage({ answer: (address) => movies[address] || null });
  await page.tobrinHost.load(kMovie);
  // Ruffle fetches the lesson the movie loads through the page.
  const lesson = await page.fetch(kLesson);
  await lesson.arrayBuffer();
  // The page reads its copy on its own; it is read once the tasks queued now have run.
  await new Promise((resolve) => setImmediate(resolve));
  await page.tobrinHost.load(kMovie);
  assert.strictEqual(loaded.length, 2);
  assert.ok(!loaded[0].fontSources.some((url) => url.startsWith(kAlias)));
  assert.strictEqual(loaded[1].fontSources.at(-1), kAlias + "KaiTi");
});
