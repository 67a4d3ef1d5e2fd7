// What a movie needs of the drawing, read from its tags before Ruffle plays
// it: whether it draws anything Ruffle's canvas renderer leaves out
// (filters, blend modes, BitmapData.draw), whether it sets its own quality,
// and the movies it may load into itself, by name or by a name it computes.
// Read on the safe side: a name that may be one of these counts as one.
import { actionsComputeLoads, actionsFrom, bytecodeComputesLoads } from "./movie_loads.mjs";

// A name in ActionScript 3 bytecode: a string of its constant pool, its
// length (one byte, for names this short) before it. A movie that gives an
// object filters makes them of these classes: the property `filters` alone
// clears them or copies what the timeline gave (haxe's start-up code names
// it for its trace field).
const kEffectNamesAs3 = [
  "BevelFilter",
  "BlurFilter",
  "ColorMatrixFilter",
  "ConvolutionFilter",
  "DisplacementMapFilter",
  "DropShadowFilter",
  "GlowFilter",
  "GradientBevelFilter",
  "GradientGlowFilter",
  "ShaderFilter",
  "blendMode",
  "draw",
  "drawWithQuality",
  "applyFilter",
];
// A name in ActionScript 1 and 2: a string of a constant pool or a push,
// ended by a zero byte.
const kEffectNamesAs2 = ["filters", "blendMode", "draw", "applyFilter"];
const kQualityNamesAs3 = ["quality"];
const kQualityNamesAs2 = ["_quality", "_highquality", "quality"];
const kLoaderNamesAs3 = ["Loader"];
const kLoaderNamesAs2 = ["loadMovie", "loadMovieNum", "loadClip"];
// ActionScript 2's toggleHighQuality and its getURL2 (loadMovie) actions.
const kToggleQualityAction = 0x08;
const kGetUrl2Action = 0x9a;
// The bytes of a getURL2 action, its length always 1.
const kGetUrl2 = [kGetUrl2Action, 0x01, 0x00];
// PlaceObject2's flag for clip event actions.
const kHasClipActions = 0x80;

const kTag = {
  end: 0,
  defineButton: 7,
  doAction: 12,
  placeObject2: 26,
  defineButton2: 34,
  defineSprite: 39,
  doInitAction: 59,
  placeObject3: 70,
  doAbcOld: 72,
  doAbc: 82,
};

// The movie's tags, from the bytes after its 8-byte header (movieTags):
// { effects, ownQuality, loads, computesLoads, children }, `children` the
// names of movies written in its code (as written: "lesson1.swf",
// "E:\\sub\\a.swf"), `computesLoads` whether it also loads movies by names
// it computes as it plays.
export function movieNeeds(bytes) {
  const needs = {
    effects: false,
    ownQuality: false,
    loads: false,
    computesLoads: false,
    computesRequests: false,
    children: new Set(),
  };
  if (!bytes || bytes.length < 1) return finished(needs);
  // The stage's rectangle, then the frame rate and count.
  const rectBits = 5 + 4 * (bytes[0] >> 3);
  readTags(bytes, Math.ceil(rectBits / 8) + 4, bytes.length, needs);
  return finished(needs);
}

function finished({ computesRequests, ...needs }) {
  // ActionScript 3 makes a URLRequest of a name it computes for many a
  // file; it is a movie's only when the movie has a Loader.
  const computesLoads = needs.computesLoads || (needs.loads && computesRequests);
  return { ...needs, computesLoads, children: [...needs.children] };
}

function readTags(bytes, at, end, needs) {
  while (at + 2 <= end) {
    const header = bytes[at] | (bytes[at + 1] << 8);
    const code = header >> 6;
    let length = header & 0x3f;
    at += 2;
    if (length === 0x3f) {
      if (at + 4 > end) return;
      length = (bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (bytes[at + 3] << 24)) >>> 0;
      at += 4;
    }
    const body = bytes.subarray(at, Math.min(at + length, end));
    at += length;
    readTag(code, body, needs);
    if (code === kTag.end) return;
  }
}

function readTag(code, body, needs) {
  switch (code) {
    case kTag.placeObject3:
      // Its second flags byte: HasBlendMode 0x02, HasFilterList 0x01.
      if (body.length > 1 && body[1] & 0x03) needs.effects = true;
      readClipActions(body, needs);
      return;
    case kTag.placeObject2:
      readClipActions(body, needs);
      return;
    case kTag.defineButton2:
      if (buttonHasEffects(body)) needs.effects = true;
      readButton2Actions(body, needs);
      readAs2Names(body, needs);
      return;
    case kTag.defineButton:
      readButtonActions(body, needs);
      readAs2Names(body, needs);
      return;
    case kTag.defineSprite:
      readTags(body, 4, body.length, needs);
      return;
    case kTag.doAction:
      readActions(body, 0, needs);
      readAs2Names(body, needs);
      return;
    case kTag.doInitAction:
      readActions(body, 2, needs);
      readAs2Names(body, needs);
      return;
    case kTag.doAbc:
      readAs3Names(body, needs);
      readBytecode(body.subarray(body.indexOf(0, 4) + 1), needs);
      return;
    case kTag.doAbcOld:
      readAs3Names(body, needs);
      readBytecode(body, needs);
      return;
  }
}

// A DefineButton2's records: a record's flags byte has ButtonHasBlendMode
// 0x20 and ButtonHasFilterList 0x10; a record without either is a character,
// a depth, a matrix and a colour transform.
function buttonHasEffects(body) {
  let at = 5;
  while (at < body.length) {
    const flags = body[at];
    if (flags === 0) return false;
    if (flags & 0x30) return true;
    const bits = new BitReader(body, at + 5);
    bits.skipMatrix();
    bits.skipColourTransform();
    at = bits.byteEnd();
  }
  return false;
}

class BitReader {
  constructor(bytes, at) {
    this.bytes = bytes;
    this.bit = at * 8;
  }
  read(count) {
    let value = 0;
    for (let i = 0; i < count; ++i, ++this.bit) {
      const byte = this.bytes[this.bit >> 3] || 0;
      value = (value << 1) | ((byte >> (7 - (this.bit & 7))) & 1);
    }
    return value;
  }
  skipMatrix() {
    if (this.read(1)) this.read(2 * this.read(5));
    if (this.read(1)) this.read(2 * this.read(5));
    this.read(2 * this.read(5));
    this.align();
  }
  skipColourTransform() {
    const add = this.read(1);
    const multiply = this.read(1);
    const size = this.read(4);
    this.read((add + multiply) * 4 * size);
    this.align();
  }
  align() {
    this.bit = (this.bit + 7) & ~7;
  }
  byteEnd() {
    return this.bit >> 3;
  }
}

// A PlaceObject2's or 3's clip event actions, not read one by one: a load
// in them counts as one by a computed name.
function readClipActions(body, needs) {
  readAs2Names(body, needs);
  if (!(body[0] & kHasClipActions)) return;
  const loadsByName = kLoaderNamesAs2.some((name) => holdsName(body, encoder.encode(name), 0, true));
  if (loadsByName || holdsName(body, kGetUrl2, 0)) needs.computesLoads = needs.loads = true;
}

// A DefineButton's actions, after its character records (each a flags
// byte, a character, a depth and a matrix) and their end.
function readButtonActions(body, needs) {
  let at = 2;
  while (at < body.length && body[at] !== 0) {
    const bits = new BitReader(body, at + 5);
    bits.skipMatrix();
    at = bits.byteEnd();
  }
  readActions(body, at + 1, needs);
}

// A DefineButton2's actions: condition records from its action offset, each
// its size (0 for the last), its conditions and its actions.
function readButton2Actions(body, needs) {
  const offset = body[3] | (body[4] << 8);
  if (offset === 0) return;
  for (let at = 3 + offset; at + 4 <= body.length; ) {
    const size = body[at] | (body[at + 1] << 8);
    readActions(body.subarray(0, size ? at + size : body.length), at + 4, needs);
    if (size === 0) return;
    at += size;
  }
}

function readBytecode(abc, needs) {
  if (bytecodeComputesLoads(abc)) needs.computesRequests = true;
}

// The actions of a DoAction (from `at`): a toggleHighQuality sets the
// quality, a getURL2 may load a movie, as may a loadMovie or a loadClip,
// each by a name written out or computed.
function readActions(body, at, needs) {
  if (actionsComputeLoads(body, at)) needs.computesLoads = needs.loads = true;
  for (const { code } of actionsFrom(body, at)) {
    if (code === kToggleQualityAction) needs.ownQuality = true;
    if (code === kGetUrl2Action) needs.loads = true;
  }
}

const encoder = new TextEncoder();
const decoder = new TextDecoder();

function readAs3Names(body, needs) {
  const has = (name) => holdsName(body, [name.length, ...encoder.encode(name)], 0);
  if (kEffectNamesAs3.some(has)) needs.effects = true;
  if (kQualityNamesAs3.some(has)) needs.ownQuality = true;
  if (kLoaderNamesAs3.some(has)) needs.loads = true;
  for (const name of movieNames(body)) needs.children.add(name);
}

function readAs2Names(body, needs) {
  const has = (name) => holdsName(body, encoder.encode(name), 0, true);
  if (kEffectNamesAs2.some(has)) needs.effects = true;
  if (kQualityNamesAs2.some(has)) needs.ownQuality = true;
  if (kLoaderNamesAs2.some(has)) needs.loads = true;
  for (const name of movieNames(body)) needs.children.add(name);
}

// Whether `bytes` hold `pattern`; `ended`: followed by a zero byte and
// not the end of a longer name.
function holdsName(bytes, pattern, from, ended = false) {
  for (let at = bytes.indexOf(pattern[0], from); at >= 0; at = bytes.indexOf(pattern[0], at + 1)) {
    let i = 1;
    while (i < pattern.length && bytes[at + i] === pattern[i]) ++i;
    if (i < pattern.length) continue;
    if (!ended) return true;
    if (bytes[at + i] === 0 && !isNameByte(bytes[at - 1])) return true;
  }
  return false;
}

function isNameByte(byte) {
  return (
    byte !== undefined &&
    ((byte >= 0x30 && byte <= 0x39) || (byte >= 0x41 && byte <= 0x5a) || (byte >= 0x61 && byte <= 0x7a) || byte === 0x5f)
  );
}

// The strings of `bytes` that end in ".swf" (any case), as far back as
// bytes that may stand in a path go; one that is no more than ".swf" is
// the end of a name the movie computes, kept as it is.
function movieNames(bytes) {
  const names = [];
  const dot = encoder.encode(".swf");
  for (let at = bytes.indexOf(0x2e); at >= 0; at = bytes.indexOf(0x2e, at + 1)) {
    let i = 1;
    while (i < 4 && (bytes[at + i] | 0x20) === dot[i]) ++i;
    if (i < 4 || isNameByte(bytes[at + 4])) continue;
    let start = at;
    while (start > 0 && isPathByte(bytes[start - 1])) --start;
    names.push(decoder.decode(bytes.subarray(start, at + 4)));
  }
  return names;
}

function isPathByte(byte) {
  return byte >= 0x20 && byte !== 0x22 && byte !== 0x27 && byte !== 0x7f;
}
