// The faces the page hands each player: the bundled ones, and the other names
// of a face only when the movie writes them, renamed in the page.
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

// The fonts the player of a movie of these bytes is handed, beyond the
// bundled ones.
async function aliasesFor(bytes) {
  const { page, loaded } = await loadPage({ answer: (address) => (address === kMovie ? bytes : null) });
  await page.tobrinHost.load(kMovie);
  assert.strictEqual(loaded.length, 1);
  const bundled = page.RufflePlayer.config.fontSources;
  assert.deepStrictEqual(loaded[0].fontSources.slice(0, bundled.length), bundled);
  // (An array of the page's own realm, copied into the test's.)
  return [...loaded[0].fontSources.slice(bundled.length)].map((url) =>
    decodeURIComponent(url.slice(kAlias.length)),
  );
}

test("a player gets the other names of a face its movie writes, and no more", async () => {
  const gbk = (hex) => Buffer.from(hex, "hex");
  const cases = [
    // the movie's bytes, the names its player gets
    [swf("FWS", Buffer.from("\0Arial\0宋体\0")), []],
    [swf("FWS", Buffer.from("\0仿宋_GB2312\0KaiTi\0")), ["仿宋_GB2312", "KaiTi"]],
    [swf("FWS", Buffer.from("\0仿宋\0")), ["仿宋"]],
    // As Flash 5 wrote it on a Chinese Windows, compressed, with bytes after
    // the compressed data.
    [
      swf(
        "CWS",
        Buffer.concat([
          zlib.deflateSync(
            Buffer.concat([gbk("00d0c2cbcecce500"), gbk("bfaccce55f47423233313200")]),
          ),
          Buffer.from("junk"),
        ]),
      ),
      ["新宋体", "楷体_GB2312"],
    ],
    // Compressed in a way the page cannot read, or no movie: none.
    [swf("ZWS", Buffer.from("\0KaiTi\0")), []],
    [Buffer.from("not a movie"), []],
  ];
  for (const [bytes, names] of cases) {
    assert.deepStrictEqual(await aliasesFor(bytes), names, bytes.toString("latin1"));
  }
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
