// The names the page and the program share are written out for each side
// from one table: the two sides name the same, and the page's modules name
// them only through the written-out module.
#include "flashhost/linux/page/host_protocol.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A file that cannot be opened gives an empty string and no error, so callers have to check for
// text, or for a marker in it, before they trust a comparison.
std::string FileText(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The string an `export const NAME = "VALUE";` of the page's protocol module holds.
std::string ModuleConstant(const std::string& module, const std::string& name) {
  std::smatch match;
  // The name goes into the pattern as it is, so it must hold no characters special to a regular
  // expression. Spacing and double quotes must match exactly; a constant written in another way is
  // reported as "(missing)".
  const std::regex constant("export const " + name + " = \"([^\"]*)\";");
  return std::regex_search(module, match, constant) ? match[1].str() : "(missing)";
}

TEST(HostProtocol, ThePageNamesWhatTheProgramNames) {
  using namespace flashhost;
  // Single-character constants are widened to one-character strings, since the module holds
  // strings. A constant is compared only if it has a row here.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"kScheme", kScheme},
      {"kHostOrigin", kHostOrigin},
      {"kHostPage", kHostPage},
      {"kScriptPrefix", kScriptPrefix},
      {"kRufflePrefix", kRufflePrefix},
      {"kDiscPrefix", kDiscPrefix},
      {"kMoviePrefix", kMoviePrefix},
      {"kFirstMovieFile", kFirstMovieFile},
      {"kCallsOption", kCallsOption},
      {"kLogOption", kLogOption},
      {"kSoftwareOption", kSoftwareOption},
      {"kBackgroundOption", kBackgroundOption},
      {"kReportFunctionName", kReportFunctionName},
      {"kHostObjectName", kHostObjectName},
      {"kLoadMethodName", kLoadMethodName},
      {"kConsoleLog", std::string(1, kConsoleLog)},
      {"kConsoleInfo", std::string(1, kConsoleInfo)},
      {"kConsoleWarning", std::string(1, kConsoleWarning)},
      {"kConsoleError", std::string(1, kConsoleError)},
      {"kConsoleDebug", std::string(1, kConsoleDebug)},
      {"kTrapEvent", std::string(1, kTrapEvent)},
      {"kUserNote", std::string(1, kUserNote)},
      {"kTraceLine", std::string(1, kTraceLine)},
      {"kFirstFrameEvent", std::string(1, kFirstFrameEvent)},
      {"kDrawingChange", std::string(1, kDrawingChange)},
      {"kLinkRequest", std::string(1, kLinkRequest)},
  };
  const std::string module = FileText(TOBRIN_PAGE_PROTOCOL);
  ASSERT_FALSE(module.empty()) << TOBRIN_PAGE_PROTOCOL;
  for (const auto& [name, expected] : cases)
    EXPECT_EQ(ModuleConstant(module, name), expected) << name;
}

// Every quoted font file name in `text` at or after `from`, in order.
std::vector<std::string> FontFilesIn(const std::string& text, std::size_t from = 0) {
  std::vector<std::string> files;
  // A name ends at a closing quote or at a "|", so text after a bar within the same quotes is
  // ignored. Only lower-case names ending in .ttf or .ttc match.
  const std::regex file(R"re("([a-z0-9-]+\.tt[cf])[|"])re");
  for (auto match = std::sregex_iterator(text.begin() + static_cast<long>(from), text.end(), file);
       match != std::sregex_iterator(); ++match) {
    files.push_back((*match)[1].str());
  }
  return files;
}

TEST(HostProtocol, TheBuildThePageAndTheProgramNameTheSameDeviceFonts) {
  // The lists are compared as vectors, so the three places must agree in order as well as in
  // names.
  const std::vector<std::string> program(std::begin(flashhost::kDeviceFontFiles),
                                         std::end(flashhost::kDeviceFontFiles));
  const std::string module = FileText(TOBRIN_PAGE_PROTOCOL);
  const std::size_t list = module.find("export const kDeviceFontFiles = ");
  ASSERT_NE(list, std::string::npos);
  // Only the text up to the list's closing bracket is searched, which keeps font names elsewhere
  // in the module out of the result.
  EXPECT_EQ(FontFilesIn(module.substr(list, module.find(']', list) - list + 1)), program);
  const std::string build = FileText(TOBRIN_PAGE_CMAKE);
  const std::size_t fonts = build.find("set(device_fonts");
  ASSERT_NE(fonts, std::string::npos) << TOBRIN_PAGE_CMAKE;
  EXPECT_EQ(FontFilesIn(build.substr(fonts, build.find(')', fonts) - fonts)), program);
}

TEST(HostProtocol, ThePageWritesNoKindOrPrefixOutsideTheProtocolModule) {
  // The page's modules name the protocol only by its constants.
  const std::regex literal(
      R"(tobrinReport|tobrinCall|tobrinHostFile|report\(\s*"|"(disc|movie|ruffle|script)/"|"tobrin:)");
  int modules = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TOBRIN_PAGE_SCRIPTS)) {
    // Looks only at .mjs files directly in this folder; the iterator does not enter subfolders.
    if (entry.path().extension() != ".mjs") continue;
    ++modules;
    const std::string text = FileText(entry.path().string());
    std::smatch match;
    EXPECT_FALSE(std::regex_search(text, match, literal)) << entry.path() << ": " << match.str();
  }
  // With a wrong or nearly empty folder the loop would find nothing to object to and pass, so at
  // least six modules are required.
  EXPECT_GT(modules, 5);
}

}  // namespace
