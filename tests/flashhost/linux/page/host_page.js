// host.js in a bare page, for node's tests: what the page fetches is
// recorded and answered by `answer` (an empty body unless it says
// otherwise), the web process's reader of the host's files is `hostFile`,
// its other functions are `extension`'s, the page's address has the query
// `search`, its console is `console`, and Ruffle is a stand-in whose
// player records what it is asked to load.
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const vm = require("node:vm");

const kHostJs = path.join(__dirname, "../../../../flashhost/linux/page/host.js");

function loadPage({
  answer = () => null,
  hostFile = () => null,
  search = "",
  extension = {},
  console: pageConsole = { ...console },
} = {}) {
  const fetched = [];
  const loaded = [];
  const player = {
    addEventListener() {},
    load(options) {
      loaded.push(options);
      return Promise.resolve();
    },
  };
  const page = {
    location: new URL("tobrin://app/host.html" + search),
    document: {
      addEventListener() {},
      getElementById: (id) => (id === "stage" ? { appendChild() {}, addEventListener() {} } : null),
      readyState: "loading",
    },
    navigator: {},
    HTMLCanvasElement: class {},
    HTMLFormElement: class {
      submit() {
        this.submitted = this.method;
      }
    },
    addEventListener() {},
    fetch: (input) => {
      const address = input instanceof Request ? input.url : String(input);
      fetched.push(address);
      return Promise.resolve(new Response(answer(address) || ""));
    },
    tobrinHostFile: hostFile,
    ...extension,
    console: pageConsole,
    URL,
    URLSearchParams,
    Request,
    Response,
    Blob,
    DecompressionStream,
    TextEncoder,
    WebAssembly,
    Promise,
  };
  page.window = page;
  vm.createContext(page);
  vm.runInContext(fs.readFileSync(kHostJs, "utf8"), page, { filename: kHostJs });
  page.RufflePlayer.newest = () => ({ createPlayer: () => player });
  // What the page fetches for itself as it starts (its first movie) is not
  // what the test follows.
  fetched.length = 0;
  return { page, fetched, loaded };
}

module.exports = { loadPage };
