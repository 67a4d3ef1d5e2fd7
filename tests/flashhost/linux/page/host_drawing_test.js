// Drawn in software, the page draws a movie with Ruffle's canvas renderer
// unless it, or a movie it may load, needs what only wgpu draws (filters,
// blend modes, BitmapData.draw), as its tags say; and it leaves the quality
// of a movie that sets its own alone.
"use strict";

const test = require("node:test");
const assert = require("node:assert");
const zlib = require("node:zlib");
const { loadPage } = require("./host_page.js");

const kDisc = "tobrin://app/disc/E/";
const kDrawingChange = "g";

function tag(code, body) {
  body = Buffer.from(body);
  if (body.length < 63) return Buffer.concat([u16((code << 6) | body.length), body]);
  return Buffer.concat([u16((code << 6) | 63), u32(body.length), body]);
}
function u16(value) {
  const bytes = Buffer.alloc(2);
  bytes.writeUInt16LE(value);
  return bytes;
}
function u32(value) {
  const bytes = Buffer.alloc(4);
  bytes.writeUInt32LE(value);
  return bytes;
}
const text = (value) => Buffer.from(value + "\0", "utf8");

// A movie of these tags: an empty stage rectangle (5 bits), 30 frames a
// second, one frame.
function swf(tags, signature = "FWS") {
  let body = Buffer.concat([Buffer.from([0x00]), u16(30 << 8), u16(1), ...tags, tag(1, []), tag(0, [])]);
  if (signature === "CWS") body = zlib.deflateSync(body);
  return Buffer.concat([Buffer.from(signature + "\x0a"), u32(8 + body.length), body]);
}

// PlaceObject3 of character 1 at depth 1, its second flags byte `flags`
// (HasBlendMode 0x02, HasFilterList 0x01), an empty filter list and the
// multiply blend mode when flagged.
function placeObject3(flags) {
  const rest = [];
  if (flags & 0x01) rest.push(0);
  if (flags & 0x02) rest.push(3);
  return tag(70, [0x02, flags, 1, 0, 1, 0, ...rest]);
}
// DefineButton2 of records, each its flags byte; a record flagged with
// neither effect has a character, a depth, an empty matrix and colour
// transform.
function button(...records) {
  const bytes = [2, 0, 0, 0, 0];
  for (const flags of records) {
    bytes.push(flags, 1, 0, 1, 0, 0x00, 0x00);
    if (flags & 0x30) break;
  }
  bytes.push(0);
  return tag(34, bytes);
}
// DoAction pushing these strings, then ending.
function doAction(...strings) {
  const pushed = Buffer.concat(strings.map((value) => Buffer.concat([Buffer.from([0]), text(value)])));
  return tag(12, Buffer.concat([Buffer.from([0x96]), u16(pushed.length), pushed, Buffer.from([0])]));
}
// DoABC whose constant pool holds these strings; with `requests`, the
// multiname URLRequest and a method body making a URLRequest of each
// request's string, or of a local variable for null.
function doAbc(strings, { requests } = {}) {
  const all = [...strings, ...(requests ? ["URLRequest"] : [])];
  const pool = all.map((value) => Buffer.concat([Buffer.from([value.length]), Buffer.from(value)]));
  const request = 1; // the multiname's index
  const code = (requests || []).flatMap((name) => [
    ...(name === null ? [0xd1] : [0x2c, all.indexOf(name) + 1]), // getlocal1 or pushstring
    0x4a, request, 1, // constructprop URLRequest, 1 argument
  ]);
  const abc = Buffer.from([
    16, 0, 46, 0,
    0, 0, 0, // no ints, uints or doubles
    all.length + 1, ...pool.flatMap((bytes) => [...bytes]),
    0, 0, // no namespaces or sets
    ...(requests ? [2, 0x07, 0, all.length] : [0]), // QName URLRequest
    ...(requests ? [1, 0, 0, 0, 0] : [0]), // one method: no parameters, no name or flags
    0, 0, 0, // no metadata, classes or scripts
    ...(requests ? [1, 0, 1, 1, 0, 1, code.length, ...code, 0, 0] : [0]),
  ]);
  return tag(82, Buffer.concat([u32(1), Buffer.from("\0"), abc]));
}
// ActionScript 2's actions: `push` writes strings and whole numbers; each
// action is its code and, from 0x80, its payload.
const push = (...values) => {
  const payload = Buffer.concat(
    values.map((value) =>
      typeof value === "number" ? Buffer.concat([Buffer.from([7]), u32(value)]) : Buffer.concat([Buffer.from([0]), text(value)]),
    ),
  );
  return Buffer.concat([Buffer.from([0x96]), u16(payload.length), payload]);
};
const action = (code, payload = []) =>
  code < 0x80 ? Buffer.from([code]) : Buffer.concat([Buffer.from([code]), u16(payload.length), Buffer.from(payload)]);
const kGetVariable = action(0x1c);
const getUrl2 = (flags) => action(0x9a, [flags]);
const kLoadTarget = 0x40;
const kCallMethod = action(0x52);
const actions = (...list) => tag(12, Buffer.concat([...list, Buffer.from([0])]));
// A DefineButton2 whose one condition record holds these actions.
function buttonActions(...list) {
  const record = Buffer.concat([Buffer.from([0x0f, 1, 0, 1, 0, 0x00, 0x00]), Buffer.from([0])]);
  const acts = Buffer.concat([...list, Buffer.from([0])]);
  return tag(34, Buffer.concat([u16(2), Buffer.from([0]), u16(2 + record.length), record, u16(0), u16(0x0800), acts]));
}
// A PlaceObject2 with clip event actions holding `names`.
const clipActions = (...names) => tag(26, Buffer.concat([Buffer.from([0x80 | 0x02]), u16(1), u16(1), push(...names)]));
const sprite = (...tags) => tag(39, Buffer.concat([u16(2), u16(1), ...tags, tag(0, [])]));

// The renderer and quality the page loads `movies["index.swf"]` with, the
// disc holding `movies`, and the page's drawing lines.
async function drawingOf(movies, search = "?software=1") {
  const reports = [];
  const { page, loaded } = await loadPage({
    search,
    answer: (address) => (address.startsWith(kDisc) ? movies[address.slice(kDisc.length)] : null),
    extension: { tobrinReport: (kind, line) => kind === kDrawingChange && reports.push(line) },
  });
  await page.tobrinHost.load(kDisc + "index.swf");
  assert.strictEqual(loaded.length, 1);
  return { renderer: loaded[0].preferredRenderer, quality: loaded[0].quality, reports };
}

// Each case's movie is drawn by its renderer at "high", and the page says so.
async function assertDrawnAs(cases) {
  for (const [what, movies, renderer] of cases) {
    const drawn = await drawingOf(movies);
    assert.strictEqual(drawn.renderer, renderer, what);
    assert.strictEqual(drawn.quality, "high", what);
    assert.match(drawn.reports[0], new RegExp(`^index.swf: ${renderer} at quality high`), what);
  }
}

test("a movie is drawn by wgpu when it or a movie it may load needs it", async () => {
  const filters = swf([placeObject3(0x01)]);
  const cases = [
    // what, the disc's movies, the renderer
    ["nothing", { "index.swf": swf([]) }, "canvas"],
    ["a PlaceObject3 without effects", { "index.swf": swf([placeObject3(0x00)]) }, "canvas"],
    ["a PlaceObject3's filters", { "index.swf": filters }, "wgpu-webgl"],
    ["a PlaceObject3's blend mode", { "index.swf": swf([placeObject3(0x02)]) }, "wgpu-webgl"],
    ["compressed", { "index.swf": swf([placeObject3(0x01)], "CWS") }, "wgpu-webgl"],
    ["in a sprite", { "index.swf": swf([sprite(placeObject3(0x02))]) }, "wgpu-webgl"],
    ["plain buttons", { "index.swf": swf([button(0x0f, 0x01)]) }, "canvas"],
    ["a button's filters after a plain record", { "index.swf": swf([button(0x0f, 0x1f)]) }, "wgpu-webgl"],
    ["a button's blend mode", { "index.swf": swf([button(0x2f)]) }, "wgpu-webgl"],
    ["ActionScript 2 blend mode", { "index.swf": swf([doAction("blendMode")]) }, "wgpu-webgl"],
    ["ActionScript 2 names ending alike", { "index.swf": swf([doAction("myfilters", "drawing")]) }, "canvas"],
    ["ActionScript 3 BitmapData.draw", { "index.swf": swf([doAbc(["BitmapData", "draw"])]) }, "wgpu-webgl"],
    ["ActionScript 3 drawing shapes", { "index.swf": swf([doAbc(["graphics", "drawRect"])]) }, "canvas"],
    ["ActionScript 3 filters made", { "index.swf": swf([doAbc(["filters", "GlowFilter"])]) }, "wgpu-webgl"],
    ["ActionScript 3 filters cleared", { "index.swf": swf([doAbc(["filters"])]) }, "canvas"],
    ["a lesson it names, with filters", { "index.swf": swf([doAction("lesson1.swf")]), "lesson1.swf": filters }, "wgpu-webgl"],
    ["a lesson in a folder, by a drive path", { "index.swf": swf([doAbc(["Loader", "E:\\sub\\a.swf"])]), "sub/a.swf": filters }, "wgpu-webgl"],
    ["a lesson it names, plain", { "index.swf": swf([doAbc(["Loader", "lesson1.swf"])]), "lesson1.swf": swf([]) }, "canvas"],
    ["a lesson's lesson, with filters", { "index.swf": swf([doAction("a.swf")]), "a.swf": swf([doAction("b.swf")]), "b.swf": filters }, "wgpu-webgl"],
    ["each other's lessons", { "index.swf": swf([doAction("a.swf")]), "a.swf": swf([doAction("index.swf")]) }, "canvas"],
    ["a lesson the disc lacks", { "index.swf": swf([doAction("gone.swf")]) }, "canvas"],
    ["a lesson's name computed", { "index.swf": swf([doAction("lesson", ".swf")]), "lesson.swf": swf([]) }, "wgpu-webgl"],
    ["ActionScript 3 loading unnamed movies", { "index.swf": swf([doAbc(["Loader", "load"])]) }, "wgpu-webgl"],
    ["ActionScript 2 loading unnamed movies", { "index.swf": swf([doAction("loadMovie")]) }, "wgpu-webgl"],
    ["no movie", { "index.swf": Buffer.from("not a movie") }, "wgpu-webgl"],
  ];
  await assertDrawnAs(cases);
});

test("a movie that loads a movie by a name it computes, beside one it names, is drawn by wgpu", async () => {
  // A lesson it names, without effects, beside the movie's own tags.
  const plain = (...tags) => ({ "index.swf": swf([...tags]), "lesson1.swf": swf([]) });
  const named = push("lesson1.swf", "_level1");
  const computed = Buffer.concat([push("next"), kGetVariable, push("_level1")]);
  const lesson = push("lesson1.swf");
  const cases = [
    // what, the disc's movies, the renderer
    ["ActionScript 2 loading by the name", plain(actions(named, getUrl2(0))), "canvas"],
    ["ActionScript 2 loading by a variable", plain(actions(named, getUrl2(0), computed, getUrl2(0))), "wgpu-webgl"],
    ["into a clip it finds", plain(actions(push("lesson1.swf", "holder"), kGetVariable, getUrl2(kLoadTarget))), "canvas"],
    ["a link by a variable", plain(actions(named, getUrl2(0), push("page"), kGetVariable, push("_blank"), getUrl2(0))), "canvas"],
    ["loadMovie by the name", plain(actions(push("lesson1.swf", 1, "holder"), kGetVariable, push("loadMovie"), kCallMethod)), "canvas"],
    [
      "loadMovie by a variable",
      plain(actions(named, getUrl2(0), push("next"), kGetVariable, push(1, "holder"), kGetVariable, push("loadMovie"), kCallMethod)),
      "wgpu-webgl",
    ],
    [
      // next || "lesson1.swf": the name met from two branches.
      "a name or another",
      plain(actions(push("next"), kGetVariable, action(0x4c), action(0x9d, [lesson.length + 1, 0]), action(0x17), lesson, push("_level1"), getUrl2(0))),
      "wgpu-webgl",
    ],
    ["a button loading by a variable", plain(actions(named, getUrl2(0)), buttonActions(computed, getUrl2(0))), "wgpu-webgl"],
    ["a clip's event loading", plain(actions(named, getUrl2(0)), clipActions("loadMovie")), "wgpu-webgl"],
    ["ActionScript 3 by the name", plain(doAbc(["Loader", "lesson1.swf"], { requests: ["lesson1.swf"] })), "canvas"],
    ["ActionScript 3 by a variable", plain(doAbc(["Loader", "lesson1.swf"], { requests: ["lesson1.swf", null] })), "wgpu-webgl"],
    ["ActionScript 3 reading a file by a variable", plain(doAbc(["lesson1.swf"], { requests: [null] })), "canvas"],
  ];
  await assertDrawnAs(cases);
});

test("a movie that sets its quality keeps it; the program's choices stand", async () => {
  const cases = [
    // the movie's tags, the page's address, its line
    [[placeObject3(0x01), doAction("_quality")], "?software=1", /, the quality the movie sets$/],
    [[doAbc(["stage", "quality"])], "?software=1", /, the quality the movie sets$/],
    [[placeObject3(0x01)], "?software=1&renderer=canvas", /^index.swf: canvas at quality high$/],
    [[], "?software=1&quality=low", /^index.swf: canvas at quality low \(no effects\)$/],
  ];
  for (const [tags, search, line] of cases) {
    const drawn = await drawingOf({ "index.swf": swf(tags) }, search);
    assert.match(drawn.reports[0], line, search);
  }
  // With a GPU, wgpu draws every movie at "high", and the page says nothing.
  const drawn = await drawingOf({ "index.swf": swf([]) }, "");
  assert.deepStrictEqual([drawn.renderer, drawn.quality, drawn.reports.length], ["wgpu-webgl", "high", 0]);
});

test("a movie that loads an unforeseen movie with effects is drawn by wgpu from its next load", async () => {
  const movies = { "index.swf": swf([]), "late.swf": swf([placeObject3(0x01)]) };
  const reports = [];
  const { page, loaded } = await loadPage({
    search: "?software=1",
    answer: (address) => (address.startsWith(kDisc) ? movies[address.slice(kDisc.length)] : null),
    extension: { tobrinReport: (kind, line) => kind === kDrawingChange && reports.push(line) },
  });
  await page.tobrinHost.load(kDisc + "index.swf");
  // As Ruffle fetches a movie whose name the movie computed.
  await (await page.fetch(kDisc + "late.swf")).arrayBuffer();
  await new Promise((resolve) => setTimeout(resolve, 100));
  await page.tobrinHost.load(kDisc + "index.swf");
  assert.deepStrictEqual(
    loaded.map((options) => options.preferredRenderer),
    ["canvas", "wgpu-webgl"],
  );
  assert.match(reports[1], /^index.swf: late.swf, loaded as it played, draws effects/);
});
