// The movies the page plays: one Ruffle player, the movie in its layer 0
// replaced at each load, and the first movie asked of the program.
import { kFirstMovieFile, kHostOrigin } from "./protocol.mjs";
import { removeAccelerationDialog } from "./ruffle_0_6_0.mjs";
import { followInputMethod } from "./input_method.mjs";
import { forwardTraces } from "./reports.mjs";

export class MovieLoader {
  // `fonts`: the device fonts (DeviceFonts); `fetches`: the page's fetches
  // (routeFetches); `renderer`: the watch over the renderer (watchRenderer).
  constructor(page, { program, options, fonts, fetches, renderer }) {
    this.page = page;
    this.program = program;
    this.options = options;
    this.fonts = fonts;
    this.fetches = fetches;
    this.renderer = renderer;
    this.player = null;
    this.loads = 0;
  }

  // Replaces the movie in layer 0 with the one at `url`.
  async load(url) {
    const thisLoad = ++this.loads;
    const player = this.playerMade();
    // Read once, by the page: the faces its movie names are the player's
    // from the start, and Ruffle's fetch gets the bytes read.
    await this.fetches.readMovie(url);
    // Another movie was asked for meanwhile: that one plays.
    if (thisLoad !== this.loads) return;
    // A movie's relative addresses lead from its own folder, as in the Flash
    // runtime's own host, not from the host page's.
    const loading = player.load({
      url: url,
      base: new URL(".", url).href,
      allowScriptAccess: true,
      fontSources: this.fonts.sources(),
    });
    loading.then(() => forwardTraces(player, this.program, this.options));
  }

  playerMade() {
    if (this.player) return this.player;
    const player = this.page.RufflePlayer.newest().createPlayer();
    removeAccelerationDialog(player);
    followInputMethod(player);
    this.renderer.watch(player);
    this.page.document.getElementById("stage").appendChild(player);
    this.player = player;
    return player;
  }
}

// The program asks for the page before it knows its first movie, so that
// the web process starts at once: the page asks for the movie as soon as
// its script runs, and the program answers once it knows it. Ruffle is
// there once the page's deferred scripts have run (`ruffleLoaded`).
export function playFirstMovie(page, loader, nativeFetch, ruffleLoaded) {
  nativeFetch(kHostOrigin + kFirstMovieFile)
    .then((response) => response.text())
    .then(async (url) => {
      if (!url.startsWith(kHostOrigin)) return;
      await ruffleLoaded;
      await loader.load(url);
    })
    .catch(() => {});
}
