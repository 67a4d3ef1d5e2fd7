// The host page's modules, as the program serves them (TOBRIN_HOST_DIR), in a
// bare page for node's tests: what the page fetches is recorded and answered
// by `answer` (an empty body unless it says otherwise), the web process's
// reader of the host's files is `hostFile`, its other functions are
// `extension`'s, the page's address has the query `search`, its console is
// `console`, and Ruffle is a stand-in whose player records what it is asked
// to load.
"use strict";

const path = require("node:path");
const { pathToFileURL } = require("node:url");

const kStart = path.join(process.env.TOBRIN_HOST_DIR || "", "script/start.mjs");

async function loadPage({
  answer = () => null,
  hostFile = () => null,
  search = "",
  extension = {},
  console: pageConsole = { ...console },
} = {}) {
  const { startPage } = await import(pathToFileURL(kStart).href);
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
    Function,
    addEventListener() {},
    requestAnimationFrame: () => 0,
    cancelAnimationFrame() {},
    fetch: (input) => {
      const address = input instanceof Request ? input.url : String(input);
      fetched.push(address);
      return Promise.resolve(new Response(answer(address) || ""));
    },
    tobrinHostFile: hostFile,
    ...extension,
    console: pageConsole,
  };
  page.window = page;
  startPage(page);
  page.RufflePlayer.newest = () => ({ createPlayer: () => player });
  // What the page fetches for itself as it starts (its first movie) is not
  // what the test follows.
  fetched.length = 0;
  return { page, fetched, loaded };
}

module.exports = { loadPage };
