// What the page does around Ruffle 0.6.0's ways, with Ruffle's side played by
// what it does: its log lines, its link forms.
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

test("a link form without variables adds no bare question mark", async () => {
  const { page } = await loadPage();
  const form = (method, fields) =>
    Object.assign(new page.HTMLFormElement(), { method: method, elements: { length: fields } });
  const cases = [
    // Ruffle's form: its method, how many variables; how it is submitted
    ["get", 0, "post"],
    ["get", 2, "get"],
    ["post", 0, "post"],
    ["post", 1, "post"],
  ];
  for (const [method, fields, submitted] of cases) {
    const link = form(method, fields);
    link.submit();
    assert.strictEqual(link.submitted, submitted, `${method} with ${fields}`);
  }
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
