// The host page's side of the Flash host: plays movies in Ruffle and routes
// every ExternalInterface call of a movie to the program, like the Flash
// runtime does inside its host library.
"use strict";

(function () {
  // What the page and the program agree on, named once here and once in
  // host_scheme.h (a test holds the two to each other).
  // Everything comes through the program's scheme, from one origin.
  const kHostOrigin = "tobrin://app/";
  const kRufflePrefix = "ruffle/"; // Ruffle's files
  const kDiscPrefix = "disc/"; // disc/<LETTER>/<path>: below a CD-ROM drive's root
  const kMoviePrefix = "movie/"; // movie/<n>/<name>: a movie played from elsewhere
  const kFirstMovieFile = "first-movie"; // the program's answer: the first movie's address
  // The levels of the lines the page hands the program (tobrinConsole): the
  // console's own methods, then Ruffle's trap, the page's note for the user,
  // a line the movie traced and a movie's first frame drawn (with the
  // stage's colour).
  const kConsoleLevels = { log: "l", info: "i", warn: "w", error: "e", debug: "d" };
  const kTrapLevel = "x";
  const kNoteLevel = "n";
  const kTraceLevel = "t";
  const kFirstFrameLevel = "f";

  // What the Linux program relies on of Ruffle 0.6.0's inner workings, all of
  // it here, which is why package-lock.json pins it. Before moving to another
  // Ruffle, check each in its sources and run the tests named.
  //
  // ExternalInterface.call(name, ...args) runs as
  //   new Function(`return (${name})(...arguments);`)(...args)
  // Call names such as "setGlobal:unit-3" are no JavaScript, so the wrapper
  // below recognises that exact body and calls the program instead
  // (FlashControlTest, ProgramTest.PlaysTheDiscAndAnswersItsCalls).
  const kCallBody = /^return \(([\s\S]*)\)\(\.\.\.arguments\);$/;
  // The element id, in the player's shadow root, of the dialog about
  // hardware acceleration Ruffle offers a software-drawn player at the first
  // mouse-over, over the course's own screen; taken out of the page.
  const kAccelerationDialogId = "hardware-acceleration-modal";
  // The element id of the hidden text box Ruffle takes typed text from
  // (InputMethodTest).
  const kTypingBoxId = "virtual-keyboard";
  // Ruffle's web build writes a movie's trace() lines into its own log too,
  // from its log adapter ("INFO ruffle_web::log_adapter: ..."); the trace
  // observer brings them already, so the page hands those lines on once
  // (host_page_workarounds).
  const kTraceLogOrigin = "log_adapter";
  // Ruffle opens an ActionScript 3 movie's navigateToURL by submitting a form
  // of the request's variables; with none, a GET form's address gains a bare
  // "?" ("http://example.com/a?"), which Flash never adds. Such a form is
  // submitted as a POST, which adds nothing: the program opens the address
  // the movie wrote and sends nothing of the form (host_page_workarounds).
  const nativeSubmit = HTMLFormElement.prototype.submit;
  HTMLFormElement.prototype.submit = function () {
    if (this.method === "get" && this.elements.length === 0) this.method = "post";
    return nativeSubmit.call(this);
  };

  // What the program sets in the page's address.
  const pageOptions = new URLSearchParams(location.search);

  // With "?calls=page" in the page's address, calls are answered right here
  // with null: the baseline the benchmark compares the program's round trip to.
  // The name of the last such call is kept for the benchmark to read.
  const answerInPage = pageOptions.get("calls") === "page";
  let lastPageCall = null;

  function fromElement(element) {
    switch (element.tagName) {
      case "string":
        return element.textContent;
      case "number":
        return Number(element.textContent);
      case "true":
        return true;
      case "false":
        return false;
      case "undefined":
        return undefined;
      case "array":
      case "object": {
        const result = element.tagName === "array" ? [] : {};
        for (const property of element.children) {
          if (property.tagName !== "property" || !property.firstElementChild) continue;
          result[property.getAttribute("id")] = fromElement(property.firstElementChild);
        }
        return result;
      }
      default:
        return null;
    }
  }

  const kPlainString = /^<string>([^<&]*)<\/string>$/;
  // The movie's return value for a reply in the runtime's XML; null for none.
  function fromReply(reply) {
    if (reply === null || reply === undefined) return null;
    const plain = kPlainString.exec(reply);
    if (plain) return plain[1];
    const doc = new DOMParser().parseFromString(reply, "text/xml");
    if (doc.getElementsByTagName("parsererror").length > 0) return null;
    return fromElement(doc.documentElement);
  }

  function callProgram(name, args) {
    if (answerInPage) {
      lastPageCall = name;
      return null;
    }
    return fromReply(window.tobrinCall(name, args));
  }

  const NativeFunction = window.Function;
  function callFor(args) {
    if (args.length !== 1 || typeof args[0] !== "string") return null;
    const match = kCallBody.exec(args[0]);
    if (!match) return null;
    const name = match[1];
    return function () {
      return callProgram(name, Array.prototype.slice.call(arguments));
    };
  }
  window.Function = new Proxy(NativeFunction, {
    construct(target, args, newTarget) {
      return callFor(args) || Reflect.construct(target, args, newTarget);
    },
    apply(target, thisArg, args) {
      return callFor(args) || Reflect.apply(target, thisArg, args);
    },
  });

  // The device fonts are megabytes, which Ruffle fetches again for every movie:
  // the web process reads them itself rather than have them cross from the
  // program in pieces. Ruffle's module comes through the scheme: compiled as
  // it streams, it leaves no copy behind in the page's memory.
  const kHostFileTypes = { ttf: "font/ttf", ttc: "font/collection" };
  const nativeFetch = window.fetch;
  const hostRoot = kHostOrigin;
  function hostFileFor(input) {
    if (typeof window.tobrinHostFile !== "function") return null;
    if (typeof input !== "string" && !(input instanceof URL)) return null;
    const url = new URL(input, location.href);
    if (!url.href.startsWith(hostRoot) || url.search || url.hash) return null;
    let path;
    try {
      path = decodeURIComponent(url.href.slice(hostRoot.length));
    } catch (e) {
      return null;
    }
    const type = kHostFileTypes[path.slice(path.lastIndexOf(".") + 1)];
    return type ? { path: path, type: type } : null;
  }

  // A movie made for Windows names its disc's files by drive letter
  // ("E:\lesson1.swf", "e:/video/intro.flv", "file:///E|/intro.flv"), which
  // the address rules read as a scheme "e:" or a file address. Such an
  // address leads to the drive's files, below tobrin://app/disc/E/; "\"
  // separates names as "/" does, and ".." stops at the drive's root, as on
  // Windows.
  const kDrivePath = /^(?:file:\/*([a-zA-Z])[:|]|([a-zA-Z]):)(.*)$/is;
  function driveUrlFor(address) {
    const match = kDrivePath.exec(address);
    if (!match) return null;
    const parts = [];
    for (const part of match[3].split(/[\\/]+/)) {
      let name;
      try {
        name = decodeURIComponent(part);
      } catch (e) {
        name = part;
      }
      if (name === "" || name === ".") continue;
      if (name === "..") {
        parts.pop();
        continue;
      }
      parts.push(encodeURIComponent(name));
    }
    return hostRoot + kDiscPrefix + (match[1] || match[2]).toUpperCase() + "/" + parts.join("/");
  }
  // What Ruffle is to make of an address before the page sees it: it refuses
  // file addresses, and the web view takes "\" in a disc's address for part
  // of a name (but "..\" for a step up). Both go on as drive paths:
  // "file:///E:/x" as "E:/x", tobrin://app/disc/E/sub\x (a relative
  // "sub\x" written in a movie on the disc) as "E:/sub\x".
  const kDiscRootPattern = (hostRoot + kDiscPrefix).replace(/[.*+?^${}()|[\]\\/]/g, "\\$&");
  const kAddressRules = [
    [/^file:\/*([a-zA-Z])[:|]/i, "$1:"],
    [new RegExp("^" + kDiscRootPattern + "([A-Z])/(?=[^?#]*\\\\)"), "$1:/"],
  ];

  function addressOf(input) {
    if (typeof input === "string") return input;
    if (input instanceof URL) return input.href;
    if (input instanceof Request) return input.url;
    return null;
  }

  window.fetch = function (input, init) {
    const address = addressOf(input);
    const driveUrl = address === null ? null : driveUrlFor(address);
    if (driveUrl !== null) {
      input = input instanceof Request ? new Request(driveUrl, input) : driveUrl;
    }
    const face = aliasFaceFor(input);
    if (face) {
      return Promise.resolve(new Response(face, { headers: { "Content-Type": "font/ttf" } }));
    }
    const file = hostFileFor(input);
    const bytes = file && window.tobrinHostFile(file.path);
    if (bytes) {
      return Promise.resolve(new Response(bytes, { headers: { "Content-Type": file.type } }));
    }
    const fetched = nativeFetch.call(this, input, init);
    // A movie a movie loads: the names it writes are kept for the next
    // player (see load).
    const movie = addressOf(input);
    if (movie && movie !== loadingUrl && /\.swf(?:[?#]|$)/i.test(movie)) {
      fetched
        .then((response) => aliasesNamedBy(response.clone()))
        .then((names) => names.forEach((name) => namedAliases.add(name)))
        .catch(() => {});
    }
    return fetched;
  };

  // With "log=1" in the page's address (tobrin --log), the console's lines
  // (Ruffle's own, the page's) and the movie's trace() lines go to the
  // program's log.
  const logConsole = pageOptions.get("log") === "1";
  function consoleText(args) {
    const parts = Array.prototype.slice.call(args);
    // "%c" marks where a style argument applies: the styles are no text.
    if (typeof parts[0] === "string" && parts[0].includes("%c")) {
      const styles = parts[0].split("%c").length - 1;
      parts[0] = parts[0].split("%c").join("");
      parts.splice(1, styles);
    }
    return parts.map((part) => String(part)).join(" ");
  }
  if (logConsole && typeof window.tobrinConsole === "function") {
    for (const method of Object.keys(kConsoleLevels)) {
      const native = console[method];
      console[method] = function () {
        const text = consoleText(arguments);
        if (!text.includes(kTraceLogOrigin)) window.tobrinConsole(kConsoleLevels[method], text);
        return native.apply(console, arguments);
      };
    }
    window.addEventListener("error", (event) => {
      window.tobrinConsole(kConsoleLevels.error, String(event.message));
    });
  }

  // A trap in Ruffle's module (a Rust panic, or the engine failing it) leaves
  // the player dead and the page white: the program is sent one report, and plays
  // the movie again in a fresh web process.
  let trapReported = false;
  function reportTrap(error) {
    if (trapReported || !(error instanceof WebAssembly.RuntimeError)) return;
    if (typeof window.tobrinConsole !== "function") return;
    trapReported = true;
    window.tobrinConsole(kTrapLevel, String(error.message));
  }
  window.addEventListener("error", (event) => reportTrap(event.error));
  window.addEventListener("unhandledrejection", (event) => reportTrap(event.reason));
  // Ruffle reports some of its failures itself, with the error.
  const consoleError = console.error;
  console.error = function () {
    for (const argument of arguments) reportTrap(argument);
    return consoleError.apply(console, arguments);
  };

  // "pixelRatio=" draws the stage at another resolution than the screen's,
  // for the benchmark.
  const pixelRatio = Number(pageOptions.get("pixelRatio"));
  if (pixelRatio > 0) {
    Object.defineProperty(window, "devicePixelRatio", { get: () => pixelRatio });
  }

  // Device text in the fonts courseware names, as Windows names them
  // (flashhost/linux/page/CMakeLists.txt makes the files). Ruffle takes
  // every glyph of a text from one font, so each Chinese face draws Latin
  // letters too, and calls a face by its first Unicode family name. A name
  // it does not know is drawn in the sans face, WenQuanYi Micro Hei, whose
  // first name is its Traditional Chinese one: so are 黑体, SimHei, 微软雅黑
  // and Microsoft YaHei. _serif and _typewriter are the Song face, whose
  // Latin letters are serif and of one width, as Windows draws Chinese in
  // them; typed Chinese shows in them too. Ruffle's own font stays as the
  // fallback, should these fail to load.
  const kDeviceFonts = [
    "wqy-microhei-cjk.ttf",
    "liberation-sans.ttc",
    "liberation-serif.ttf",
    "liberation-mono.ttf",
    "arphic-song.ttc",
    "arphic-kai.ttf",
  ];
  // Ruffle copies every face into every player, some 4.5 MiB for each name
  // of a Chinese face (scripts/bench-fonts), so the other names courseware
  // gives these faces are handed to a player only when its movie names them:
  // the face renamed here, in memory. Each with the face it is drawn in
  // (FangSong has no free face: the Song face is the nearest), and its
  // bytes as a movie of Flash 5 or older writes it on a Chinese Windows.
  const kFaceAliases = [
    { name: "新宋体", file: "arphic-song.ttc", gbk: "d0c2cbcecce5" },
    { name: "NSimSun", file: "arphic-song.ttc" },
    { name: "仿宋", file: "arphic-song.ttc", gbk: "b7c2cbce" },
    { name: "仿宋_GB2312", file: "arphic-song.ttc", gbk: "b7c2cbce5f474232333132" },
    { name: "FangSong", file: "arphic-song.ttc" },
    { name: "楷体_GB2312", file: "arphic-kai.ttf", gbk: "bfaccce55f474232333132" },
    { name: "KaiTi", file: "arphic-kai.ttf" },
  ];
  const kAliasPrefix = "font-alias/"; // font-alias/<name>: a face renamed
  // The alias names the movies of this page have written. A movie that
  // another loads plays in its parent's player, with the faces that has: its
  // names reach the players of the movies after it.
  const namedAliases = new Set();
  let loads = 0;
  let loadingUrl = null; // the movie the page itself reads before Ruffle does

  // Whether `bytes` hold `pattern` other than as the start of a longer
  // name ("仿宋" in "仿宋_GB2312").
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

  // The bytes of a movie as its tags are written: a compressed movie
  // inflated, as far as it inflates; null for one of another kind.
  async function movieTags(bytes) {
    const signature = String.fromCharCode(bytes[0], bytes[1], bytes[2]);
    if (signature === "FWS") return bytes;
    if (signature !== "CWS") return null;
    const reader = new Blob([bytes.subarray(8)])
      .stream()
      .pipeThrough(new DecompressionStream("deflate"))
      .getReader();
    const pieces = [];
    let length = 0;
    try {
      for (let piece = await reader.read(); !piece.done; piece = await reader.read()) {
        pieces.push(piece.value);
        length += piece.value.length;
      }
    } catch (e) {
      // Bytes after the end of the compressed data: what came before is whole.
    }
    const tags = new Uint8Array(length);
    let at = 0;
    for (const piece of pieces) {
      tags.set(piece, at);
      at += piece.length;
    }
    return tags;
  }

  // The names of kFaceAliases the movie `response` brings writes; none when
  // it cannot be read.
  async function aliasesNamedBy(response) {
    try {
      const tags = await movieTags(new Uint8Array(await response.arrayBuffer()));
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

  // The names of kFaceAliases the movie at `url` writes, read before Ruffle
  // reads it; none when it cannot be read.
  function aliasesOfMovie(url) {
    return nativeFetch.call(window, url).then(aliasesNamedBy, () => []);
  }

  // The first face of a font file or collection, alone and called `name`:
  // its tables as they are, but for a name table of that one name. Ruffle
  // reads no checksum.
  function renamedFace(bytes, name) {
    const font = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const face = font.getUint32(0) === 0x74746366 /* ttcf */ ? font.getUint32(12) : 0;
    const kNameTag = 0x6e616d65;
    const tables = [{ tag: kNameTag, body: nameTable(name) }];
    for (let i = 0; i < font.getUint16(face + 4); ++i) {
      const record = face + 12 + 16 * i;
      const tag = font.getUint32(record);
      const offset = font.getUint32(record + 8);
      if (tag !== kNameTag) {
        const length = font.getUint32(record + 12);
        tables.push({ tag: tag, body: bytes.subarray(offset, offset + length) });
      }
    }
    tables.sort((a, b) => a.tag - b.tag);
    const padded = (length) => (length + 3) & ~3;
    let size = 12 + 16 * tables.length;
    for (const table of tables) size += padded(table.body.length);
    const out = new Uint8Array(size);
    const view = new DataView(out.buffer);
    const selector = Math.floor(Math.log2(tables.length));
    view.setUint32(0, font.getUint32(face)); // the outlines' kind
    view.setUint16(4, tables.length);
    view.setUint16(6, 16 << selector);
    view.setUint16(8, selector);
    view.setUint16(10, 16 * tables.length - (16 << selector));
    let at = 12 + 16 * tables.length;
    tables.forEach((table, i) => {
      view.setUint32(12 + 16 * i, table.tag);
      view.setUint32(12 + 16 * i + 8, at);
      view.setUint32(12 + 16 * i + 12, table.body.length);
      out.set(table.body, at);
      at += padded(table.body.length);
    });
    return out;
  }

  // A name table with the family, style and full name of a face, in
  // Windows' Unicode records.
  function nameTable(name) {
    const records = [
      [1, name],
      [2, "Regular"],
      [4, name],
    ];
    const header = 6 + 12 * records.length;
    let size = header;
    for (const [, text] of records) size += 2 * text.length;
    const table = new DataView(new ArrayBuffer(size));
    table.setUint16(2, records.length);
    table.setUint16(4, header);
    let at = 0;
    records.forEach(([id, text], i) => {
      const record = 6 + 12 * i;
      table.setUint16(record, 3); // Windows
      table.setUint16(record + 2, 1); // Unicode
      table.setUint16(record + 4, 0x409); // en-US
      table.setUint16(record + 6, id);
      table.setUint16(record + 8, 2 * text.length);
      table.setUint16(record + 10, at);
      for (let c = 0; c < text.length; ++c) {
        table.setUint16(header + at + 2 * c, text.charCodeAt(c));
      }
      at += 2 * text.length;
    });
    return new Uint8Array(table.buffer);
  }

  // The bytes of a face renamed for a font-alias/ address; null for any
  // other address.
  function aliasFaceFor(input) {
    const address = addressOf(input);
    if (address === null || !address.startsWith(hostRoot + kAliasPrefix)) return null;
    const name = decodeURIComponent(address.slice((hostRoot + kAliasPrefix).length));
    const alias = kFaceAliases.find((each) => each.name === name);
    const bytes = alias && window.tobrinHostFile && window.tobrinHostFile(alias.file);
    return bytes ? renamedFace(bytes, name) : null;
  }

  window.RufflePlayer = window.RufflePlayer || {};
  window.RufflePlayer.config = {
    polyfills: false,
    autoplay: "on",
    unmuteOverlay: "hidden",
    splashScreen: false,
    contextMenu: "off",
    letterbox: "on",
    allowScriptAccess: true,
    allowFullscreen: true,
    publicPath: kRufflePrefix,
    urlRewriteRules: kAddressRules,
    // Only Ruffle's wgpu renderer draws everything courseware draws (filters,
    // blend modes, BitmapData.draw); WebGPU where the web view offers it,
    // else WebGL. Ruffle falls back to its other renderers on its own.
    preferredRenderer: pageOptions.get("renderer") || (navigator.gpu ? "webgpu" : "wgpu-webgl"),
    quality: pageOptions.get("quality") || "high",
    // Ruffle's log is only read when the program keeps a log.
    logLevel: logConsole ? "info" : "error",
    // Device text in the fonts courseware names (see kDeviceFonts).
    fontSources: kDeviceFonts,
    defaultFonts: {
      sans: ["文泉驛微米黑", "Noto Sans"],
      serif: ["宋体", "Noto Sans"],
      typewriter: ["宋体", "Noto Sans"],
    },
  };

  // Which drawing contexts the page got: Ruffle falls back to its canvas
  // renderer, which draws no filter, blend mode or BitmapData.draw, only
  // when neither WebGPU nor WebGL 2 starts, and the user is told so (a note).
  const startedContexts = new Set();
  const nativeGetContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type) {
    const context = nativeGetContext.apply(this, arguments);
    if (context) startedContexts.add(String(type));
    return context;
  };
  let rendererChecked = false;
  function checkRenderer() {
    if (rendererChecked || pageOptions.get("renderer")) return;
    rendererChecked = true;
    if (startedContexts.has("webgpu") || startedContexts.has("webgl2")) return;
    if (typeof window.tobrinConsole === "function") {
      window.tobrinConsole(
        kNoteLevel,
        "the web view cannot start WebGL 2, so movies are drawn without their filters, " +
          "blend modes and BitmapData.draw (Ruffle's canvas renderer)",
      );
    }
  }

  // The movie's trace() lines, as Ruffle's trace observer hands them over.
  // Ruffle gives the observer to the instance a load makes, and makes one
  // anew for each movie: set once the load has made it, before the movie's
  // first frame can run.
  function observeTraces() {
    if (typeof window.tobrinConsole !== "function") return;
    player.traceObserver = (line) => window.tobrinConsole(kTraceLevel, String(line));
  }

  // Typing through an input method (fcitx5, ibus: pinyin and the like; GTK's
  // own, which composes dead keys). Ruffle takes typed text from a hidden
  // text box of its own and hands every change of the box to the movie as
  // typed characters, then empties the box. An input method composes in that
  // box first (the letters so far, a dead key's accent), which is no text
  // yet, and which emptying the box breaks off. As on Windows, the movie gets
  // only what the input method commits, once: the box's changes while it
  // holds a composition stay in the page, and WebKit puts the committed text
  // in with a change of its own ("insertFromComposition"), which Ruffle
  // takes. Ruffle keeps the box off-screen, where the input method would
  // open its candidate window at the screen's corner: it stands where the
  // player was last pressed, on the movie's text field as a rule.
  function followInputMethod(stage) {
    const root = stage.shadowRoot;
    const box = root && root.getElementById(kTypingBoxId);
    if (!box) return;
    root.addEventListener(
      "input",
      (event) => {
        if (event.target === box && event.inputType === "insertCompositionText") {
          event.stopImmediatePropagation();
        }
      },
      true,
    );
    // Moved before Ruffle hands the press to the movie, whose text field may
    // then give the box the keyboard; never in the way of the next press.
    box.style.pointerEvents = "none";
    stage.addEventListener(
      "pointerdown",
      (event) => {
        const area = stage.getBoundingClientRect();
        box.style.left = `${event.clientX - area.left}px`;
        box.style.top = `${event.clientY - area.top}px`;
      },
      true,
    );
  }

  let player = null;
  // Replaces the movie in layer 0; the program calls this.
  async function load(url) {
    const thisLoad = ++loads;
    if (!player) {
      player = window.RufflePlayer.newest().createPlayer();
      const accelerationDialog =
        player.shadowRoot && player.shadowRoot.getElementById(kAccelerationDialogId);
      if (accelerationDialog) accelerationDialog.remove();
      followInputMethod(player);
      // Ruffle has chosen its renderer once a movie's header is read.
      player.addEventListener("loadedmetadata", checkRenderer);
      document.getElementById("stage").appendChild(player);
    }
    // The faces its movie names are the player's from the start.
    loadingUrl = url;
    const names = await aliasesOfMovie(url);
    for (const name of names) namedAliases.add(name);
    // Another movie was asked for meanwhile: that one plays.
    if (thisLoad !== loads) return;
    const fontSources = kDeviceFonts.concat(
      [...namedAliases].map((name) => hostRoot + kAliasPrefix + encodeURIComponent(name)),
    );
    // A movie's relative addresses lead from its own folder, as in the
    // Flash runtime's own host, not from the host page's.
    const loading = player.load({
      url: url,
      base: new URL(".", url).href,
      allowScriptAccess: true,
      fontSources: fontSources,
    });
    if (logConsole) loading.then(observeTraces);
  }

  window.tobrinHost = {
    load: load,
    lastPageCall: () => lastPageCall,
  };

  // The program names its first movie in the page's address ("movie="), so
  // that Ruffle starts with the page, not after it has loaded.
  const firstMovie = pageOptions.get("movie");
  if (firstMovie && firstMovie.startsWith(hostRoot)) {
    document.addEventListener("DOMContentLoaded", () => load(firstMovie));
  }

  // The program asks for the page before it knows its first movie, so that
  // the web process starts at once: the page then asks for the movie, which
  // the program gives as soon as it knows it (or nothing, once the page has
  // loaded, and then sends it as it sends every later one).
  if (!firstMovie) {
    window
      .fetch(kFirstMovieFile)
      .then((response) => response.text())
      .then((url) => {
        if (!url.startsWith(hostRoot)) return;
        if (document.readyState === "loading") {
          document.addEventListener("DOMContentLoaded", () => load(url));
        } else {
          load(url);
        }
      })
      .catch(() => {});
  }

  // Each movie's first drawn frame, for the program, and the stage's colour
  // behind the stage between movies. The program keeps its splash up, and its
  // window unmapped, until the first movie's first frame has been drawn; a
  // later movie or a new page after a crash shows the last movie's colour
  // while it loads, never a white page. Ruffle says nothing of frames: it has
  // read a movie's header at "loadedmetadata" (on the player, which does not
  // bubble, so it is caught on the way down), plays the first frame once a
  // frame's time has passed on its animation-frame clock, and draws it in the
  // same tick; the animation frame after that one comes once the drawing has
  // been composited.
  const kStageColour = /^#[0-9a-fA-F]{6}$/;
  const kLongestFrameMs = 1000;
  let colourRule = null;
  function paintBehindStage(colour) {
    if (!kStageColour.test(colour)) return;
    if (!colourRule) {
      colourRule = document.createElement("style");
      document.head.appendChild(colourRule);
    }
    colourRule.textContent = "html, body { background: " + colour + "; }";
  }
  paintBehindStage(pageOptions.get("background") || "");

  let watchedMovie = 0;
  function tellFirstFrame(colour) {
    if (typeof window.tobrinConsole === "function") window.tobrinConsole(kFirstFrameLevel, colour);
  }
  document.addEventListener(
    "loadedmetadata",
    (event) => {
      const metadata = event.target.metadata || {};
      const colour = kStageColour.test(metadata.backgroundColor) ? metadata.backgroundColor : "";
      if (colour) paintBehindStage(colour);
      const movie = ++watchedMovie;
      const frameMs = Math.min(
        metadata.frameRate > 0 ? 1000 / metadata.frameRate : kLongestFrameMs,
        kLongestFrameMs,
      );
      let start = null;
      function tick(now) {
        if (movie !== watchedMovie) return;
        if (start === null) start = now;
        if (now - start < frameMs) {
          window.requestAnimationFrame(tick);
          return;
        }
        window.requestAnimationFrame(() => {
          if (movie === watchedMovie) tellFirstFrame(colour);
        });
      }
      window.requestAnimationFrame(tick);
    },
    true,
  );
})();
