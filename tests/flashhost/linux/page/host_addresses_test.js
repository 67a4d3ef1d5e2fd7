// The addresses a movie made for Windows reads its disc by, as the page hands
// them to the web view: the page runs bare, Ruffle's part is played
// by the standard address rules Ruffle follows too (node's URL), and the
// page's own fetch records where each address went.
"use strict";

const test = require("node:test");
const assert = require("node:assert");
const { loadPage } = require("./host_page.js");

// Where Ruffle sends `address`, taken from the folder of `movieUrl` (as Ruffle
// takes a relative address from the first movie's folder, or as a movie
// builds one from its own address), through the page's rewrite rules and
// refused when it stays a file address, then through the page's fetch.
async function addressRead(address, movieUrl) {
  const { page, fetched } = await loadPage();
  let url = new URL(address, new URL(".", movieUrl)).href;
  for (const [pattern, replacement] of page.RufflePlayer.config.urlRewriteRules || []) {
    if (url.search(pattern) < 0) continue;
    url = new URL(url.replace(pattern, replacement)).href;
    break;
  }
  if (url.startsWith("file:")) return null;
  await page.fetch(new Request(url));
  return fetched[0];
}

const kMovie = "tobrin://app/disc/E/index.swf";
const kLesson = "tobrin://app/disc/E/lessons/child.swf";
const kDisc = "tobrin://app/disc/E/";

test("addresses written the Windows way lead to the disc", async () => {
  const cases = [
    // address, the movie it is written in, where it leads (null: nowhere)
    ["sub/data.txt", kMovie, kDisc + "sub/data.txt"],
    ["sub\\data.txt", kMovie, kDisc + "sub/data.txt"],
    ["SUB\\DATA.TXT", kMovie, kDisc + "SUB/DATA.TXT"],
    ["lessons\\child.swf", kMovie, kDisc + "lessons/child.swf"],
    ["pictures\\a b.jpg", kMovie, kDisc + "pictures/a%20b.jpg"],
    ["ÄRGER\\Übung.txt", kMovie, kDisc + "%C3%84RGER/%C3%9Cbung.txt"],
    ["data.txt", kLesson, kDisc + "lessons/data.txt"],
    ["more\\data.txt", kLesson, kDisc + "lessons/more/data.txt"],
    ["..\\sub\\data.txt", kLesson, kDisc + "sub/data.txt"],
    // ".." stops at the drive's root, as on Windows.
    ["..\\..\\..\\sub\\data.txt", kLesson, kDisc + "sub/data.txt"],
    ["E:\\sub\\data.txt", kMovie, kDisc + "sub/data.txt"],
    ["e:/Sub/Data.TXT", kMovie, kDisc + "Sub/Data.TXT"],
    ["E:\\..\\..\\sub\\data.txt", kMovie, kDisc + "sub/data.txt"],
    ["F:\\x.swf", kMovie, "tobrin://app/disc/F/x.swf"],
    ["file:///E:/sub/data.txt", kMovie, kDisc + "sub/data.txt"],
    ["file:///E|/sub/data.txt", kMovie, kDisc + "sub/data.txt"],
    ["file://E:/sub/data.txt", kMovie, kDisc + "sub/data.txt"],
    ["file:///e:/sub%20x/data.txt", kMovie, kDisc + "sub%20x/data.txt"],
    ["FILE:///E:\\sub\\data.txt", kMovie, kDisc + "sub/data.txt"],
    ["file:///E:/../../etc/passwd", kMovie, kDisc + "etc/passwd"],
    // File addresses without a drive lead nowhere, as before.
    ["file:///etc/passwd", kMovie, null],
    ["file://server/share/x.swf", kMovie, null],
    // Other addresses go on as they are.
    ["https://example.com/a\\b", kMovie, "https://example.com/a/b"],
    ["tobrin://app/host.js", kMovie, "tobrin://app/host.js"],
  ];
  for (const [address, movie, want] of cases) {
    assert.strictEqual(await addressRead(address, movie), want, `${address} in ${movie}`);
  }
});

// The drive-path rule the program's C++ follows too, held to one table of
// cases (tests/disc/linux/drive_path_cases.tsv).
test("a drive path leads where the shared cases say", async () => {
  const fs = require("node:fs");
  const path = require("node:path");
  const { pathToFileURL } = require("node:url");
  const { driveUrlFor, namesBelowDrive } = await import(
    pathToFileURL(path.join(process.env.TOBRIN_HOST_DIR || "", "script/addresses.mjs")).href
  );
  const table = path.join(__dirname, "../../../disc/linux/drive_path_cases.tsv");
  const cases = fs
    .readFileSync(table, "utf8")
    .split("\n")
    .filter((line) => line !== "" && !line.startsWith("#"))
    .map((line) => line.split("\t"));
  assert.ok(cases.length > 10, table);
  for (const [written, names] of cases) {
    assert.strictEqual(namesBelowDrive(written).join("/"), names, written);
    assert.strictEqual(decodeURI(driveUrlFor("E:" + written)), kDisc + names, written);
  }
});

// What Ruffle reads as a response's address is its `url`: what came from a
// drive reads as Flash gave it, "file:///E|/…", with its query; what came
// from elsewhere keeps its own.
test("what a drive gives reads as coming from Flash's address", async () => {
  const cases = [
    // address fetched, the response's address (null: its own)
    [kLesson, "file:///E|/lessons/child.swf"],
    [kDisc + "lessons/child.swf?unit=3&name=a%20b", "file:///E|/lessons/child.swf?unit=3&name=a%20b"],
    ["E:\\Lessons\\Child.SWF", "file:///E|/Lessons/Child.SWF"],
    ["tobrin://app/disc/F/x.swf", "file:///F|/x.swf"],
    [kDisc + "%E8%AF%BE%E7%A8%8B/a.swf", "file:///E|/%E8%AF%BE%E7%A8%8B/a.swf"],
    ["tobrin://app/movie/1/x.swf", null],
    ["https://example.com/x.swf", null],
  ];
  for (const [address, want] of cases) {
    const { page } = await loadPage();
    const response = await page.fetch(address);
    assert.strictEqual(response.url, want === null ? "" : want, address);
  }
});

// The page reads the movie it plays for the faces it names; Ruffle's fetch
// of it gets those bytes, under Flash's address, and reads nothing again.
test("a movie the page plays is read once", async () => {
  const bytes = Buffer.from("FWS\x0a\0\0\0\0movie", "latin1");
  const movie = kMovie + "?unit=3";
  const { page, fetched, loaded } = await loadPage({
    answer: (address) => (address === movie ? bytes : null),
  });
  await page.tobrinHost.load(movie);
  assert.deepStrictEqual(fetched, [movie]);
  assert.strictEqual(loaded[0].url, movie);
  // As Ruffle asks for it: a Request of the address resolved.
  const response = await page.fetch(new Request(new URL(movie).href));
  assert.strictEqual(response.url, "file:///E|/index.swf?unit=3");
  assert.ok(response.ok);
  assert.deepStrictEqual(Buffer.from(await response.arrayBuffer()), bytes);
  assert.deepStrictEqual(fetched, [movie]);
  // Asked again (a movie that loads itself), it is read again.
  await page.fetch(new Request(movie));
  assert.deepStrictEqual(fetched, [movie, movie]);
});

// localStorage as WebKit gives it to the page.
function storage(entries) {
  const items = new Map(entries);
  return {
    get length() {
      return items.size;
    },
    key: (i) => [...items.keys()][i] ?? null,
    getItem: (key) => (items.has(key) ? items.get(key) : null),
    setItem: (key, value) => items.set(key, String(value)),
    items,
  };
}

// Ruffle keeps a SharedObject under "HOST/PATH/NAME" (ruffle_0_6_0.mjs); the
// program's earlier movies kept theirs under their tobrin: address, as its
// store shows after a course saved there (AddressTest). At the first start
// they are copied to the keys the file addresses give; nothing is lost.
test("progress saved under the former addresses carries over once", async () => {
  const kept = [
    ["app/disc/E/index.swf/progress", "AAA="],
    ["app/disc/E/lessons/unit%201.swf/#a/b", "BBB="],
    ["app//shared", "CCC="],
    ["app/movie/1/x.swf/progress", "DDD="],
    ["localhost/E|/book.swf/progress", "EEE="],
    ["app/disc/E/book.swf/progress", "old"],
  ];
  const store = storage(kept);
  await loadPage({ extension: { localStorage: store } });
  const want = new Map([
    ...kept,
    ["localhost/E|/index.swf/progress", "AAA="],
    ["localhost/E|/lessons/unit%201.swf/#a/b", "BBB="],
    ["localhost//shared", "CCC="],
    ["tobrin-progress-under-file-addresses", "1"],
  ]);
  assert.deepStrictEqual(new Map(store.items), want);
  // What the course saves from then on is not overwritten by the old keys.
  store.setItem("localhost/E|/index.swf/progress", "new");
  await loadPage({ extension: { localStorage: store } });
  assert.strictEqual(store.getItem("localhost/E|/index.swf/progress"), "new");
});
