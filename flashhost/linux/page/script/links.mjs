// A movie's links: each one the movie asks for goes to the program, which
// decides where it leads (the desktop's browser, a document's application,
// or nowhere, with a line of the call log). None is opened in the page,
// where the web view would open one new window a click and keep only the
// last of several navigations.
import { kLinkRequest } from "./protocol.mjs";
import { catchLinks, kOpenUrlMode } from "./ruffle_0_6_0.mjs";

// Ruffle's settings for links: each asked of the page first.
export const kLinkConfig = { openUrlMode: kOpenUrlMode };

export function handLinksToProgram(page, program) {
  catchLinks(page, (address) => program.report(kLinkRequest, address));
}
