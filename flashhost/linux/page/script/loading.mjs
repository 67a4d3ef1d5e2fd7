// The movies the page plays: one Ruffle player, the movie in its layer 0
// replaced at each load, and the first movie asked of the program.
import { kFirstMovieFile, kHostOrigin } from "./protocol.mjs";
import { createPlayerKeepingInner, removeAccelerationDialog } from "./ruffle_0_6_0.mjs";
import { whenMovieRead } from "./drawing.mjs";
import { followInputMethod } from "./input_method.mjs";
import { readFamily, tagsFetched } from "./movie_family.mjs";
import { movieTags } from "./movie_tags.mjs";
import { forwardTraces } from "./reports.mjs";

export class MovieLoader {
  // `fonts`: the device fonts (DeviceFonts); `fetches`: the page's fetches
  // (routeFetches); `renderer`: the watch over the renderer (watchRenderer);
  // `drawing`: each movie's renderer and quality (DrawingChoice); `quality`:
  // the quality kept to the frame rate (QualityGovernor); `nativeFetch`:
  // the page's own fetch.
  constructor(page, { program, options, fonts, fetches, renderer, drawing, quality, nativeFetch }) {
    this.page = page;
    this.nativeFetch = nativeFetch;
    this.program = program;
    this.options = options;
    this.fonts = fonts;
    this.fetches = fetches;
    this.renderer = renderer;
    this.drawing = drawing;
    this.quality = quality;
    this.player = null;
    this.loads = 0;
    // The movie being loaded, and how it is drawn.
    this.playing = null;
  }

  // Replaces the movie in layer 0 with the one at `url`.
  async load(url) {
    const thisLoad = ++this.loads;
    const player = this.playerMade();
    this.quality.stop();
    // Read once, by the page: the faces its movie, and the movies it may
    // load, name are the player's from the start, what they need of the
    // drawing is read from the same bytes, and Ruffle's fetch gets them.
    const bytes = await this.fetches.readMovie(url);
    let tags = null;
    try {
      tags = bytes ? await movieTags(bytes) : null;
    } catch (e) {
      tags = null;
    }
    const family = await readFamily(url, tags, (address) => tagsFetched(this.nativeFetch, address));
    // Another movie was asked for meanwhile: that one plays.
    if (thisLoad !== this.loads) return;
    const drawn = this.drawing.choose(url, family);
    this.playing = { url, ...drawn };
    this.renderer.chose(drawn.renderer);
    // A movie's relative addresses lead from its own folder, as in the Flash
    // runtime's own host, not from the host page's. Ruffle makes a fresh
    // instance for each load, with the renderer the load prefers.
    const loading = player.load({
      url: url,
      base: new URL(".", url).href,
      allowScriptAccess: true,
      fontSources: this.fonts.sources(family),
      preferredRenderer: drawn.renderer,
      quality: drawn.quality,
    });
    loading.then(() => forwardTraces(player, this.program, this.options));
  }

  playerMade() {
    if (this.player) return this.player;
    const ruffle = this.page.RufflePlayer.newest();
    const { player, inner } = createPlayerKeepingInner(this.page, () => ruffle.createPlayer());
    removeAccelerationDialog(player);
    followInputMethod(player);
    this.renderer.watch(player);
    whenMovieRead(player, (header) => {
      const playing = this.playing;
      if (playing && playing.adapts) this.quality.start(playing.url, inner, header, playing.quality);
    });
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
