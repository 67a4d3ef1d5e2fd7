// The folder and download commands through the file services: a movie's path
// goes through the platform's mapping to the file browser and the HTTP client.
#include "bridge/files/file_services.h"

#include <gtest/gtest.h>

#include "bridge/files/download.h"

namespace {

class RecordingLauncher : public ProcessLauncher {
 public:
  // The file services take ownership of the launcher, so the record is kept outside it, where the
  // test can still read it. Must be set before the first start.
  std::vector<std::vector<std::u16string>>* starts;
  bool StartFileBrowser(const std::vector<std::u16string>& arguments) override {
    starts->push_back(arguments);
    return true;
  }
};

// Splits no URL: the download ends right after it has asked.
class RefusingTransport : public HttpTransport {
 public:
  // Points outside for the same reason as the launcher's starts.
  std::vector<std::u16string>* asked;
  std::optional<HttpTarget> SplitUrl(std::u16string_view url) override {
    asked->emplace_back(url);
    return std::nullopt;
  }
  std::unique_ptr<HttpSession> OpenSession() override { return nullptr; }
};

// What the test saw of the file browser and the HTTP client.
struct Seen {
  // One entry for each start of the browser, holding that start's arguments.
  std::vector<std::vector<std::u16string>> starts;
  std::vector<std::u16string> urls;
};

std::unique_ptr<ProcessLauncher> Launcher(Seen& seen) {
  auto launcher = std::make_unique<RecordingLauncher>();
  launcher->starts = &seen.starts;
  return launcher;
}

std::unique_ptr<HttpTransport> Transport(Seen& seen) {
  auto transport = std::make_unique<RefusingTransport>();
  transport->asked = &seen.urls;
  return transport;
}

// A platform that maps drive D: to a folder and shows folders a level up.
class MappedFiles : public FileServices {
 public:
  // Both recorders write to the same Seen, which has to outlive this object.
  explicit MappedFiles(Seen& seen) : FileServices(Launcher(seen), Transport(seen)) {}
  std::u16string LocalFile(std::u16string_view path) const override {
    // Only a lower-case "d:" is mapped: "d:/course/unit 1" becomes "/downloads/course/unit 1".
    if (path.substr(0, 2) == u"d:") return u"/downloads" + std::u16string(path.substr(2));
    // Gives the tests a path that has text before the mapping and none after it.
    if (path == u"empty") return u"";
    return std::u16string(path);
  }
  std::u16string LocalFolder(std::u16string_view path) const override {
    const std::u16string file = LocalFile(path);
    // Cuts at the last slash, so "/srv/x" gives "/srv". With no slash, rfind returns npos and the
    // whole path stays.
    return file.substr(0, file.rfind(u'/'));
  }
};

struct FolderCase {
  const char* name;
  bool mapped;
  std::u16string path;
  std::vector<std::u16string> arguments;  // the file browser's
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const FolderCase& c, std::ostream* os) {
  *os << c.name;
}

class OpenFolderTest : public testing::TestWithParam<FolderCase> {};

TEST_P(OpenFolderTest, ShowsTheMappedFolder) {
  // Declared before the services, so it is destroyed after the launcher and transport that point
  // into it.
  Seen seen;
  std::unique_ptr<FileServices> files =
      GetParam().mapped ? std::make_unique<MappedFiles>(seen)
                        : std::make_unique<FileServices>(Launcher(seen), Transport(seen));
  EXPECT_TRUE(files->OpenFolder(GetParam().path));
  // Compares the whole list, so a second start would fail as well as a wrong argument.
  EXPECT_EQ(seen.starts, (std::vector<std::vector<std::u16string>>{GetParam().arguments}));
  EXPECT_TRUE(seen.urls.empty());
}

// The mapped drive case passes through both functions: LocalFile gives "/downloads/course/unit 1",
// then LocalFolder drops the last part. Unmapped, the path is passed on unchanged.
const FolderCase kFolderCases[] = {
    {"unmapped, the path as written", false, u"C:\\My Books\\unit 1", {u"C:\\My Books\\unit 1"}},
    {"unmapped, empty opens the browser alone", false, u"", {}},
    {"mapped through the drive", true, u"d:/course/unit 1", {u"/downloads/course"}},
    {"mapped, other paths as the platform says", true, u"/srv/x", {u"/srv"}},
};

INSTANTIATE_TEST_SUITE_P(Paths, OpenFolderTest, testing::ValuesIn(kFolderCases));

struct DownloadCase {
  const char* name;
  bool mapped;
  std::u16string target;
  std::int32_t code;
  std::size_t urlsAsked;  // of the HTTP client
};

void PrintTo(const DownloadCase& c, std::ostream* os) {
  *os << c.name;
}

class DownloadThroughServicesTest : public testing::TestWithParam<DownloadCase> {};

// The transport refuses every URL, so kDownloadBadUrl here means that the download got as far as
// the client. No file is written.
TEST_P(DownloadThroughServicesTest, GoesToTheMappedFileOverTheTransport) {
  Seen seen;
  std::unique_ptr<FileServices> files =
      GetParam().mapped ? std::make_unique<MappedFiles>(seen)
                        : std::make_unique<FileServices>(Launcher(seen), Transport(seen));
  EXPECT_EQ(files->DownloadFile(u"http://h/a.rar", GetParam().target), GetParam().code);
  EXPECT_EQ(seen.urls.size(), GetParam().urlsAsked);
  EXPECT_TRUE(seen.starts.empty());
}

// A path that is empty after the mapping is refused before the URL is split, hence 0 URLs asked.
// The "empty" case shows that the check sees the mapped path and not the one the caller gave.
const DownloadCase kDownloadCases[] = {
    {"unmapped target reaches the client", false, u"d:/qavo.rar", kDownloadBadUrl, 1},
    {"unmapped empty target is no path", false, u"", kDownloadNoPath, 0},
    {"a target mapped to nothing is no path", true, u"empty", kDownloadNoPath, 0},
    {"a mapped target reaches the client", true, u"d:/qavo.rar", kDownloadBadUrl, 1},
};

INSTANTIATE_TEST_SUITE_P(Targets, DownloadThroughServicesTest, testing::ValuesIn(kDownloadCases));

}  // namespace
