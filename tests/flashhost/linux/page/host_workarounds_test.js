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
