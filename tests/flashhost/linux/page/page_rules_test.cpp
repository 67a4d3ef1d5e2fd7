/*
 * Pins down which links the page may follow itself and how console output is sorted for the call
 * log. Each test walks a table and compares every row with what one free function returns.
 * DecideLink weighs the address, the new-window flag and the page still waiting to be loaded. The
 * two line functions take a level letter with a line and give back a kind and a text; they agree
 * on the rows both tables hold, and level 't' is tried on ConsoleLineToLog.
 */
#include "flashhost/linux/page/page_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using flashhost::ClassifyConsoleLine;
using flashhost::ConsoleLine;
using flashhost::ConsoleLineToLog;
using flashhost::DecideLink;
using flashhost::LinkAction;

namespace {

constexpr char kPage[] = "tobrin://app/host.html?movie=tobrin%3A%2F%2Fapp%2Fdisc%2FE%2Findex.swf";

TEST(PageRules, OnlyTheProgramsOwnLoadStaysInThePage) {
  struct Case {
    const char* uri;
    bool newWindow;
    // The load the program has asked for and not yet seen go through, or nullopt when none is
    // pending. The first two rows differ in this alone, and the answer turns from kLoad to
    // kOpenOutside.
    std::optional<std::string> pageToLoad;
    LinkAction action;
  };
  const std::vector<Case> cases = {
      {kPage, false, kPage, LinkAction::kLoad},
      // Once through, or in a window of its own, the host page is a link like any other.
      {kPage, false, std::nullopt, LinkAction::kOpenOutside},
      {kPage, true, kPage, LinkAction::kOpenOutside},
      {"tobrin://app/host.html", false, kPage, LinkAction::kOpenOutside},
      {"tobrin://app/host.html?calls=page", false, std::nullopt, LinkAction::kOpenOutside},
      {"http://example.com/lesson", false, std::nullopt, LinkAction::kOpenOutside},
      {"https://example.com/", true, kPage, LinkAction::kOpenOutside},
      {"javascript:alert(1)", false, std::nullopt, LinkAction::kOpenOutside},
      {"file:///etc/passwd", true, std::nullopt, LinkAction::kOpenOutside},
      {"HTTP://example.com/", false, std::nullopt, LinkAction::kOpenOutside},
      {"httpx://example.com/", false, std::nullopt, LinkAction::kOpenOutside},
      {"", false, std::nullopt, LinkAction::kOpenOutside},
  };
  for (const Case& c : cases) {
    // Several rows share kPage as their address, so the message also marks the one that asks for a
    // new window.
    EXPECT_EQ(DecideLink(c.uri, c.newWindow, c.pageToLoad), c.action)
        << c.uri << (c.newWindow ? " (new window)" : "");
  }
}

TEST(PageRules, ConsoleLinesAreClassifiedForTheCallLog) {
  struct Case {
    // A plain line takes its kind from this letter, but a Ruffle line takes it from its own first
    // word: "WARN " at level 'l' is still a ruffle-warning.
    char level;
    const char* line;
    const char* kind;
    const char* text;
  };
  const std::vector<Case> cases = {
      {'w', "WARN ruffle_core::font Unknown device font \"Arial\"", "ruffle-warning",
       "Unknown device font \"Arial\""},
      {'e', "ERROR ruffle_web Error creating wgpu webgl renderer: no", "ruffle-error",
       "Error creating wgpu webgl renderer: no"},
      {'l', "INFO ruffle_web Creating Canvas renderer...", "ruffle", "Creating Canvas renderer..."},
      {'d', "DEBUG ruffle_core loaded", "ruffle", "loaded"},
      {'l', "New Ruffle instance created", "console", "New Ruffle instance created"},
      {'w', "a page warning", "console-warning", "a page warning"},
      {'e', "TypeError: x is undefined", "console-error", "TypeError: x is undefined"},
      // Ruffle's level word without an origin or message keeps the whole line.
      {'l', "WARN ", "ruffle-warning", "WARN "},
      {'l', "", "console", ""},
  };
  for (const Case& c : cases) {
    ConsoleLine sorted = ClassifyConsoleLine(c.level, c.line);
    EXPECT_EQ(sorted.kind, c.kind) << c.line;
    EXPECT_EQ(sorted.text, c.text) << c.line;
  }
}

// Level 't' wins over the look of the line. "INFO ruffle_web Creating Canvas renderer..." stays
// whole as a trace, while at level 'l' it loses its first two words and becomes kind "ruffle".
TEST(PageRules, TraceLinesAreLoggedAsTheMovieTracedThem) {
  struct Case {
    char level;
    const char* line;
    const char* kind;
    const char* text;
  };
  const std::vector<Case> cases = {
      {'t', "a line the movie traced", "trace", "a line the movie traced"},
      {'t', "", "trace", ""},
      {'t', "INFO ruffle_web Creating Canvas renderer...", "trace",
       "INFO ruffle_web Creating Canvas renderer..."},
      {'w', "WARN ruffle_core::font Unknown device font \"Arial\"", "ruffle-warning",
       "Unknown device font \"Arial\""},
      {'l', "INFO ruffle_web Creating Canvas renderer...", "ruffle", "Creating Canvas renderer..."},
      {'e', "TypeError: x is undefined", "console-error", "TypeError: x is undefined"},
  };
  for (const Case& c : cases) {
    const ConsoleLine logged = ConsoleLineToLog(c.level, c.line);
    EXPECT_EQ(logged.kind, c.kind) << c.line;
    EXPECT_EQ(logged.text, c.text) << c.line;
  }
}

}  // namespace
