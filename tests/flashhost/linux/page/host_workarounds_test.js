// What the page does around Ruffle 0.6.0's ways, with Ruffle's side played by
// what it does: its log lines, its links.
"use strict";

const test = require("node:test");
const assert = require("node:assert");
const { loadPage } = require("./host_page.js");

test("a line the movie traced reaches the program once, from the trace observer", async () => {
  const handed = [];
  const quiet = { log() {}, info() {}, warn() {}, error() {}, debug() {} };
  const { page } = await loadPage({
    search: "?log=1",
    extension: { tobrinReport: (kind, line) => handed.push(`${kind} ${line}`) },
    console: quiet,
  });
  const { console } = page;
  console.info("INFO ruffle_web::log_adapter: a line the movie traced");
  console.info("INFO ruffle_web: Creating wgpu webgl renderer...");
  console.warn("WARN ruffle_core::font: Unknown device font");
  assert.deepStrictEqual(handed, [
    "i INFO ruffle_web: Creating wgpu webgl renderer...",
    "w WARN ruffle_core::font: Unknown device font",
  ]);
});

test("each link Ruffle opens reaches the program as the web view would go to it, none in the page", async () => {
  const handed = [];
  const { page } = await loadPage({
    extension: { tobrinReport: (kind, address) => handed.push(`${kind} ${address}`) },
  });
  page.FormData = class {
    constructor(form) {
      this.fields = form.fields;
    }
    *[Symbol.iterator]() {
      yield* this.fields;
    }
  };
  const forms = [];
  const form = (method, action, fields) => {
    const made = Object.assign(new page.HTMLFormElement(), {
      method,
      action,
      fields,
      elements: { length: fields.length },
    });
    forms.push(made);
    return made;
  };
  const cases = [
    // how Ruffle opens it; the address the program gets
    [() => form("get", "http://example.com/a", []).submit(), "http://example.com/a"],
    [() => form("post", "http://example.com/a?b=1", [["c", "2"]]).submit(), "http://example.com/a?b=1"],
    [() => form("get", "http://example.com/a?b=1", [["c", "2 3"]]).submit(), "http://example.com/a?c=2+3"],
    [() => form("get", "tobrin://app/disc/E/docs/guide.pdf", []).submit(), "tobrin://app/disc/E/docs/guide.pdf"],
    [() => page.open("tobrin://app/disc/E/docs/Guide.PDF", "_blank"), "tobrin://app/disc/E/docs/Guide.PDF"],
    [() => page.open("docs/page.htm", "_self"), "tobrin://app/docs/page.htm"],
    [() => page.open("http://example.com/course", "sheet"), "http://example.com/course"],
  ];
  for (const [open, address] of cases) {
    handed.length = 0;
    open();
    assert.deepStrictEqual(handed, [`o ${address}`], address);
  }
  // Five at once, as one click asks for them: each one.
  handed.length = 0;
  for (let i = 0; i < 5; ++i) page.open(`http://example.com/${i}`, "_blank");
  assert.strictEqual(handed.length, 5);
  assert.ok(forms.every((made) => made.submitted === undefined));

  // Ruffle asks first, then opens by a window, a form or, without a window,
  // by navigating: once its script has run, the page hands over those it
  // navigated to, but the last, which the web view's navigation brings.
  assert.strictEqual(page.RufflePlayer.config.openUrlMode, "confirm");
  const asked = (address) => page.confirm("The SWF file wants to open the website " + address);
  handed.length = 0;
  assert.strictEqual(asked("tobrin://app/disc/E/a.pdf"), true);
  asked("http://example.com/b");
  page.open("http://example.com/b", "_blank");
  asked("tobrin://app/disc/E/c.htm");
  asked("tobrin://app/disc/E/d.htm");
  form("get", "http://example.com/e", []).submit();
  asked("tobrin://app/disc/E/f.htm");
  await new Promise((resolve) => setImmediate(resolve));
  assert.deepStrictEqual(handed, [
    "o http://example.com/b",
    "o http://example.com/e",
    "o tobrin://app/disc/E/a.pdf",
    "o tobrin://app/disc/E/c.htm",
    "o tobrin://app/disc/E/d.htm",
  ]);
  // Nothing else the page is asked to confirm is agreed to.
  assert.strictEqual(page.confirm("Leave the course?"), false);
});

test("the stage's quality is read and set through Ruffle's quality entries, found by their state", async () => {
  const path = require("node:path");
  const { pathToFileURL } = require("node:url");
  const ruffle = await import(
    pathToFileURL(path.join(process.env.TOBRIN_HOST_DIR || "", "script/ruffle_0_6_0.mjs")).href
  );
  const entry = (checked, separatorBefore = false, enabled = !checked) => ({
    caption: "?",
    checked,
    enabled,
    separatorBefore,
  });
  // Ruffle 0.6.0's entries at each quality: low, medium, high.
  const qualities = (checked) => [entry(checked === 0, true), entry(checked === 1), entry(checked === 2)];
  const play = entry(true, true, true);
  const textEntries = [entry(false, true), entry(false), entry(false), entry(false), entry(false, true)];
  const cases = [
    // the menu's entries, the quality read, the entry run to set "medium"
    [qualities(2), "high", 1],
    [[play, entry(false, true), entry(false), ...qualities(0)], "low", 4],
    [[...qualities(2), ...textEntries], "high", 1],
    [textEntries, null, null],
    [[entry(false, true), entry(false), entry(false)], "best", 1],
    [[], null, null],
  ];
  for (const [items, quality, run] of cases) {
    const calls = [];
    const instance = {
      prepare_context_menu: () => items,
      run_context_menu_callback: (index) => calls.push(["run", index]) && Promise.resolve(),
      clear_custom_menu_items: () => calls.push(["clear"]),
    };
    assert.strictEqual(ruffle.stageQualityOf({ instance }), quality, JSON.stringify(items));
    calls.length = 0;
    assert.strictEqual(await ruffle.setStageQuality({ instance }, "medium"), run !== null);
    // The menu is cleared only once its entry has run.
    assert.deepStrictEqual(calls, run === null ? [["clear"]] : [["run", run], ["clear"]]);
  }
});
