// Whether a movie's code loads a movie whose name it computes as it plays
// (from a variable, a sum of strings, a file it reads) rather than one it
// writes out: the page cannot read such a movie before it plays. Read on
// the safe side: a load whose name is not plainly written counts as
// computed.

// ActionScript 1 and 2 ------------------------------------------------------

const kAction = {
  callFunction: 0x3d,
  callMethod: 0x52,
  constantPool: 0x88,
  pushDuplicate: 0x4c,
  stackSwap: 0x4d,
  defineFunction2: 0x8e,
  defineFunction: 0x9b,
  push: 0x96,
  jump: 0x99,
  getUrl2: 0x9a,
  if: 0x9d,
};
// getURL2's flags: its target is a movie clip; it loads variables.
const kLoadTargetFlag = 0x40;
const kLoadVariablesFlag = 0x80;
// The methods and functions that load a movie by the name they are given
// first.
const kLoadCalls = new Set(["loadMovie", "loadMovieNum", "loadClip"]);

// How many values each action without a changing count takes from the
// stack and leaves on it; an action not named here forgets the whole stack.
const kStackEffects = new Map([
  // play, stop, quality, stopSounds, nextFrame, prevFrame, endDrag; gotoFrame,
  // getURL, storeRegister, constantPool, strictMode, waitForFrame, setTarget,
  // gotoLabel, jump: the stack as it was.
  ...[0x06, 0x07, 0x08, 0x09, 0x04, 0x05, 0x28, 0x81, 0x83, 0x87, 0x88, 0x89, 0x8a, 0x8b, 0x8c, 0x99].map(
    (code) => [code, [0, 0]],
  ),
  // Two values in, one out: arithmetic, comparisons, logic, members,
  // properties, string sums, instanceof, cast, delete.
  ...[
    0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f, 0x10, 0x11, 0x13, 0x21, 0x22, 0x29, 0x2b, 0x3a, 0x3f, 0x47, 0x48, 0x49,
    0x4e, 0x54, 0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68,
  ].map((code) => [code, [2, 1]]),
  // One in, one out: not, lengths, conversions, getVariable, typeof,
  // increments, targetPath, delete2, random.
  ...[0x12, 0x14, 0x18, 0x1c, 0x30, 0x31, 0x32, 0x33, 0x36, 0x37, 0x3b, 0x44, 0x45, 0x4a, 0x4b, 0x50, 0x51].map(
    (code) => [code, [1, 1]],
  ),
  // One in, none out: pop, trace, setTarget2, removeSprite, return, throw,
  // defineLocal2, call, gotoFrame2, if.
  ...[0x17, 0x20, 0x25, 0x26, 0x2a, 0x3e, 0x41, 0x9e, 0x9f, 0x9d].map((code) => [code, [1, 0]]),
  // setVariable, defineLocal, extends: two in; setProperty, setMember,
  // cloneSprite: three in; getTime, one out; the two string extracts, three
  // in, one out.
  ...[0x1d, 0x3c, 0x69].map((code) => [code, [2, 0]]),
  ...[0x23, 0x4f, 0x24].map((code) => [code, [3, 0]]),
  [0x34, [0, 1]],
  [0x15, [3, 1]],
  [0x35, [3, 1]],
]);

// Whether the actions of `bytes` from `at` load a movie by a name they
// compute.
export function actionsComputeLoads(bytes, at) {
  const targets = branchTargets(bytes, at);
  let pool = [];
  let stack = [];
  const peek = (depth) => stack[stack.length - 1 - depth];
  const pop = (count) => stack.splice(Math.max(0, stack.length - count));
  for (const { code, start, body } of actionsFrom(bytes, at)) {
    // What stands on the stack where another branch joins is unknown.
    if (targets.has(start)) stack = [];
    switch (code) {
      case kAction.constantPool:
        pool = constantPool(body);
        break;
      case kAction.push:
        stack.push(...pushedValues(body, pool));
        break;
      case kAction.pushDuplicate:
        stack.push(peek(0));
        break;
      case kAction.stackSwap:
        stack.push(...pop(2).reverse());
        break;
      case kAction.getUrl2: {
        const [url, target] = [peek(1), peek(0)];
        const link = !(body[0] & kLoadTargetFlag) && typeof target === "string" && !/^_level/i.test(target);
        if (!(body[0] & kLoadVariablesFlag) && !link && typeof url !== "string") return true;
        pop(2);
        break;
      }
      case kAction.callFunction:
      case kAction.callMethod: {
        const named = code === kAction.callMethod ? 2 : 1;
        const argumentCount = peek(named);
        if (kLoadCalls.has(peek(0)) && (!(argumentCount >= 1) || typeof peek(named + 1) !== "string")) return true;
        pop(named + 1 + (Number.isInteger(argumentCount) ? argumentCount : stack.length));
        stack.push(undefined);
        break;
      }
      case kAction.defineFunction:
      case kAction.defineFunction2:
        // Its body follows in the actions, called with a stack of its own.
        stack = [];
        break;
      default: {
        const effect = kStackEffects.get(code);
        if (!effect) {
          stack = [];
          break;
        }
        pop(effect[0]);
        for (let i = 0; i < effect[1]; ++i) stack.push(undefined);
      }
    }
  }
  return false;
}

// Where the jumps and branches of the actions from `at` land.
function branchTargets(bytes, at) {
  const targets = new Set();
  for (const { code, body, next } of actionsFrom(bytes, at)) {
    if ((code === kAction.jump || code === kAction.if) && body.length >= 2) {
      targets.add(next + (((body[0] | (body[1] << 8)) << 16) >> 16));
    }
  }
  return targets;
}

// The actions of `bytes` from `at` to the end of them: each its code, where
// it starts, its payload (an action from 0x80 has one) and where the next
// starts.
export function* actionsFrom(bytes, at) {
  while (at < bytes.length && bytes[at] !== 0) {
    const code = bytes[at];
    const length = code >= 0x80 ? bytes[at + 1] | (bytes[at + 2] << 8) : 0;
    const next = at + (code >= 0x80 ? 3 + length : 1);
    yield { code, start: at, body: bytes.subarray(at + 3, at + 3 + length), next };
    at = next;
  }
}

const decoder = new TextDecoder();

function zeroEnded(bytes, at) {
  let end = bytes.indexOf(0, at);
  if (end < 0) end = bytes.length;
  return [decoder.decode(bytes.subarray(at, end)), end + 1];
}

function constantPool(body) {
  const count = body[0] | (body[1] << 8);
  const pool = [];
  let at = 2;
  for (let i = 0; i < count && at < body.length; ++i) {
    const [value, next] = zeroEnded(body, at);
    pool.push(value);
    at = next;
  }
  return pool;
}

// A push's values: its strings and whole numbers; anything else unknown.
function pushedValues(body, pool) {
  const values = [];
  const view = new DataView(body.buffer, body.byteOffset, body.byteLength);
  let at = 0;
  while (at < body.length) {
    const type = body[at++];
    switch (type) {
      case 0: {
        const [value, next] = zeroEnded(body, at);
        values.push(value);
        at = next;
        break;
      }
      case 1:
        values.push(at + 4 <= body.length ? view.getFloat32(at, true) : undefined);
        at += 4;
        break;
      case 2:
      case 3:
        values.push(null);
        break;
      case 4:
      case 5:
        values.push(undefined);
        at += 1;
        break;
      case 6:
        // A double is stored high word first.
        values.push(undefined);
        at += 8;
        break;
      case 7:
        values.push(at + 4 <= body.length ? view.getInt32(at, true) : undefined);
        at += 4;
        break;
      case 8:
        values.push(pool[body[at]]);
        at += 1;
        break;
      case 9:
        values.push(pool[body[at] | (body[at + 1] << 8)]);
        at += 2;
        break;
      default:
        return [...values, undefined];
    }
  }
  return values;
}

// ActionScript 3 -------------------------------------------------------------

const kConstructProp = 0x4a;
const kPushString = 0x2c;

// Whether the bytecode `abc` (an ABC file) loads a movie by a name it
// computes: every URLRequest it makes must be made of a string it pushes
// just before. Bytecode that cannot be read counts as computing its names.
export function bytecodeComputesLoads(abc) {
  let file;
  try {
    file = readAbc(abc);
  } catch (e) {
    return true;
  }
  const requests = new Set();
  file.multinames.forEach((name, index) => name === "URLRequest" && requests.add(index));
  if (requests.size === 0) return false;
  let made = 0;
  for (const code of file.codes) {
    for (let at = code.indexOf(kConstructProp); at >= 0; at = code.indexOf(kConstructProp, at + 1)) {
      const reader = new AbcReader(code, at + 1);
      if (!requests.has(reader.u30())) continue;
      ++made;
      if (reader.u30() < 1 || !pushesStringBefore(code, at, file.strings)) return true;
    }
  }
  // Made another way than `new URLRequest(...)`.
  return made === 0;
}

// Whether the instruction that ends at `end` is a pushstring.
function pushesStringBefore(code, end, strings) {
  for (let start = end - 2; start >= Math.max(0, end - 6); --start) {
    if (code[start] !== kPushString) continue;
    const reader = new AbcReader(code, start + 1);
    const index = reader.u30();
    if (reader.at === end && typeof strings[index] === "string") return true;
  }
  return false;
}

class AbcReader {
  constructor(bytes, at) {
    this.bytes = bytes;
    this.at = at;
  }
  u8() {
    if (this.at >= this.bytes.length) throw new RangeError("past the end");
    return this.bytes[this.at++];
  }
  u30() {
    let value = 0;
    for (let shift = 0; shift < 35; shift += 7) {
      const byte = this.u8();
      value += (byte & 0x7f) * 2 ** shift;
      if (!(byte & 0x80)) return value;
    }
    return value;
  }
  skip(count) {
    this.at += count;
    if (this.at > this.bytes.length) throw new RangeError("past the end");
  }
  u30s(count) {
    for (let i = 0; i < count; ++i) this.u30();
  }
}

// An ABC file's strings, its multinames by name, and the code of each
// method body.
function readAbc(abc) {
  const reader = new AbcReader(abc, 4);
  const count = () => Math.max(0, reader.u30() - 1);
  reader.u30s(count()); // ints
  reader.u30s(count()); // uints
  reader.skip(8 * count()); // doubles
  const strings = [undefined];
  for (let i = count(); i > 0; --i) {
    const length = reader.u30();
    strings.push(decoder.decode(abc.subarray(reader.at, reader.at + length)));
    reader.skip(length);
  }
  for (let i = count(); i > 0; --i) reader.skip(1), reader.u30(); // namespaces
  for (let i = count(); i > 0; --i) reader.u30s(reader.u30()); // namespace sets
  const multinames = [undefined];
  for (let i = count(); i > 0; --i) multinames.push(readMultiname(reader, strings));
  for (let i = reader.u30(); i > 0; --i) readMethod(reader);
  for (let i = reader.u30(); i > 0; --i) reader.u30(), reader.u30s(2 * reader.u30()); // metadata
  const classes = reader.u30();
  for (let i = 0; i < classes; ++i) readInstance(reader);
  for (let i = 0; i < classes; ++i) reader.u30(), readTraits(reader);
  for (let i = reader.u30(); i > 0; --i) reader.u30(), readTraits(reader); // scripts
  const codes = [];
  for (let i = reader.u30(); i > 0; --i) {
    reader.u30s(5);
    const length = reader.u30();
    codes.push(abc.subarray(reader.at, reader.at + length));
    reader.skip(length);
    reader.u30s(5 * reader.u30()); // exceptions
    readTraits(reader);
  }
  return { strings, multinames, codes };
}

function readMultiname(reader, strings) {
  const kind = reader.u8();
  switch (kind) {
    case 0x07: // QName
    case 0x0d: {
      reader.u30();
      return strings[reader.u30()];
    }
    case 0x0f: // RTQName
    case 0x10:
      return strings[reader.u30()];
    case 0x11: // RTQNameL
    case 0x12:
      return undefined;
    case 0x09: {
      // Multiname
      const name = strings[reader.u30()];
      reader.u30();
      return name;
    }
    case 0x0e: {
      const name = strings[reader.u30()];
      reader.u30();
      return name;
    }
    case 0x1b: // MultinameL
    case 0x1c:
      reader.u30();
      return undefined;
    case 0x1d: // a generic type's name
      reader.u30();
      reader.u30s(reader.u30());
      return undefined;
    default:
      throw new RangeError(`multiname kind ${kind}`);
  }
}

const kHasOptional = 0x08;
const kHasParamNames = 0x80;

function readMethod(reader) {
  const parameters = reader.u30();
  reader.u30s(1 + parameters + 1); // return type, parameter types, name
  const flags = reader.u8();
  if (flags & kHasOptional) {
    for (let i = reader.u30(); i > 0; --i) reader.u30(), reader.u8();
  }
  if (flags & kHasParamNames) reader.u30s(parameters);
}

const kProtectedNamespace = 0x08;

function readInstance(reader) {
  reader.u30s(2);
  if (reader.u8() & kProtectedNamespace) reader.u30();
  reader.u30s(reader.u30()); // interfaces
  reader.u30(); // iinit
  readTraits(reader);
}

const kTraitMetadata = 0x40;

function readTraits(reader) {
  for (let i = reader.u30(); i > 0; --i) {
    reader.u30();
    const kind = reader.u8();
    if ((kind & 0x0f) === 0 || (kind & 0x0f) === 6) {
      reader.u30s(2);
      if (reader.u30()) reader.u8();
    } else {
      reader.u30s(2);
    }
    if (kind & kTraitMetadata) reader.u30s(reader.u30());
  }
}
