/*
 * Checks that the host page's script, the build file and the program's constants agree. The script
 * is never run: it is read as text, and regular expressions pick values out of it. One test
 * compares constants by name, one compares the device font lists in order, and one searches the
 * script after its block of constants for literals that should have come from that block.
 */
#include "flashhost/linux/page/host_scheme.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Returns an empty string when the script cannot be read, which the first test checks for and the
// others notice when their marker is not found.
std::string HostScript() {
  std::ifstream file(TOBRIN_HOST_SCRIPT);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The string a `const NAME = "VALUE";` of the script's top block holds, or
// the value of KEY in its `const NAME = { KEY: "VALUE", ... };`.
std::string ScriptConstant(const std::string& script, const std::string& name,
                           const std::string& key = "") {
  std::smatch match;
  if (key.empty()) {
    const std::regex constant("const " + name + " = \"([^\"]*)\";");
    return std::regex_search(script, match, constant) ? match[1].str() : "(missing)";
  }
  // "[^}]*" keeps the search inside the object's own braces, and "\b" stops a key from matching
  // the tail of a longer one. In { log: "a", info: "b" } the key info gives "b".
  const std::regex object("const " + name + " = \\{[^}]*\\b" + key + ": \"([^\"]*)\"");
  return std::regex_search(script, match, object) ? match[1].str() : "(missing)";
}

TEST(HostScheme, TheHostScriptNamesWhatTheProgramNames) {
  struct Case {
    const char* name;
    // Empty for a plain string constant; otherwise the key to look up inside the named object.
    const char* key;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"kHostOrigin", "", flashhost::kHostOrigin},
      {"kRufflePrefix", "", flashhost::kRufflePrefix},
      {"kDiscPrefix", "", flashhost::kDiscPrefix},
      {"kMoviePrefix", "", flashhost::kMoviePrefix},
      {"kFirstMovieFile", "", flashhost::kFirstMovieFile},
      {"kConsoleLevels", "log", std::string(1, flashhost::kLogLevel)},
      {"kConsoleLevels", "info", std::string(1, flashhost::kInfoLevel)},
      {"kConsoleLevels", "warn", std::string(1, flashhost::kWarningLevel)},
      {"kConsoleLevels", "error", std::string(1, flashhost::kErrorLevel)},
      {"kConsoleLevels", "debug", std::string(1, flashhost::kDebugLevel)},
      {"kTrapLevel", "", std::string(1, flashhost::kTrapLevel)},
      {"kNoteLevel", "", std::string(1, flashhost::kNoteLevel)},
      {"kTraceLevel", "", std::string(1, flashhost::kTraceLevel)},
      {"kFirstFrameLevel", "", std::string(1, flashhost::kFirstFrameLevel)},
  };
  const std::string script = HostScript();
  ASSERT_FALSE(script.empty()) << TOBRIN_HOST_SCRIPT;
  for (const Case& c : cases) {
    EXPECT_EQ(ScriptConstant(script, c.name, c.key), c.expected) << c.name << " " << c.key;
  }
}

std::string FileText(const char* path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Every quoted font file name in `text` at or after `from`, in order.
std::vector<std::string> FontFilesIn(const std::string& text, std::size_t from = 0) {
  std::vector<std::string> files;
  // The name may be followed by a closing quote or by "|", so both a bare file name and one with
  // more text after a bar are found.
  const std::regex file(R"re("([a-z0-9-]+\.tt[cf])[|"])re");
  for (auto match = std::sregex_iterator(text.begin() + static_cast<long>(from), text.end(), file);
       match != std::sregex_iterator(); ++match) {
    files.push_back((*match)[1].str());
  }
  return files;
}

TEST(HostScheme, TheBuildThePageAndTheProgramNameTheSameDeviceFonts) {
  const std::vector<std::string> program(std::begin(flashhost::kDeviceFontFiles),
                                         std::end(flashhost::kDeviceFontFiles));
  const std::string script = HostScript();
  const std::size_t list = script.find("const kDeviceFonts = [");
  ASSERT_NE(list, std::string::npos);
  // Cut off at the list's closing bracket, so font names later in the script do not count.
  const std::string scriptList = script.substr(list, script.find(']', list) - list + 1);
  EXPECT_EQ(FontFilesIn(scriptList), program);
  const std::string build = FileText(TOBRIN_PAGE_CMAKE);
  const std::size_t fonts = build.find("set(device_fonts");
  ASSERT_NE(fonts, std::string::npos) << TOBRIN_PAGE_CMAKE;
  EXPECT_EQ(FontFilesIn(build.substr(fonts, build.find(')', fonts) - fonts)), program);
}

TEST(HostScheme, TheHostScriptWritesNoLevelOrPrefixOutsideItsBlock) {
  // Past the block, the script names the protocol only by its constants.
  const std::string script = HostScript();
  // This declaration has to stay the last of the block: a constant declared after it would be
  // searched as ordinary code, and its own literal could fail the test.
  const std::size_t blockEnd = script.find("const kFirstFrameLevel");
  ASSERT_NE(blockEnd, std::string::npos);
  // Starts at the end of that declaration's line, which leaves its own value out of the search.
  const std::string rest = script.substr(script.find('\n', blockEnd));
  // Matches a tobrinConsole call with a quoted level, a quoted path prefix such as "movie/", and a
  // string that starts with the origin's scheme.
  const std::regex literal(R"(tobrinConsole\(\s*"|"(disc|movie|ruffle)/"|"tobrin://)");
  std::smatch match;
  EXPECT_FALSE(std::regex_search(rest, match, literal)) << match.str();
}

}  // namespace
