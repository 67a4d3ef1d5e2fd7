/*
 * Checks where the host's files lie under an install prefix, which files the host lists as its
 * own, and which folders the web process gets to see. HostFilesUnder turns a prefix into three
 * folders, and that HostFiles value feeds ListHostFiles, HostPageFile, ExtensionFile and
 * SandboxPaths. Install builds a scratch layout holding just the files a test names, so a test
 * controls what is found on disk.
 */
#include "flashhost/linux/serving/host_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "flashhost/linux/web_process/sandbox_paths.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using flashhost::HostFile;
using flashhost::HostFiles;

namespace {

// An installed layout under a scratch folder, with only the given files.
HostFiles Install(const fs::path& prefix, const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    // Opening an ofstream does not create folders, so the parents have to exist first.
    fs::create_directories((prefix / file).parent_path());
    std::ofstream(prefix / file) << "x";
  }
  return flashhost::HostFilesUnder(prefix.string());
}

TEST(HostFiles, LieInTheInstalledLayout) {
  ScratchFolder scratch;
  // "bin" must be a real folder for the prefix "bin/.." to resolve to the root.
  fs::create_directories(scratch.path() / "bin");
  // The expected paths start from the canonical root, because the scratch folder's own path could
  // pass through a symbolic link.
  const std::string root = fs::canonical(scratch.path()).string();
  struct Case {
    std::string prefix;
    HostFiles files;
  };
  const std::vector<Case> cases = {
      {root,
       {root + "/share/tobrin/host", root + "/share/tobrin/host/ruffle", root + "/lib/tobrin"}},
      // Shown to the sandboxed web process: without "bin/..".
      {root + "/bin/..",
       {root + "/share/tobrin/host", root + "/share/tobrin/host/ruffle", root + "/lib/tobrin"}},
      // A prefix that does not exist is kept as it is.
      {"/no/such/prefix",
       {"/no/such/prefix/share/tobrin/host", "/no/such/prefix/share/tobrin/host/ruffle",
        "/no/such/prefix/lib/tobrin"}},
  };
  for (const Case& c : cases) {
    HostFiles files = flashhost::HostFilesUnder(c.prefix);
    EXPECT_EQ(files.hostDir, c.files.hostDir) << c.prefix;
    EXPECT_EQ(files.ruffleDir, c.files.ruffleDir) << c.prefix;
    EXPECT_EQ(files.extensionDir, c.files.extensionDir) << c.prefix;
  }
}

TEST(HostFiles, ListEveryFileTheHostReads) {
  ScratchFolder scratch;
  // The module is the one listed file that exists here. The other eleven are listed all the same,
  // so the list does not depend on their being installed.
  const HostFiles files = Install(scratch.path(), {"share/tobrin/host/ruffle/0a1b.wasm"});
  // The order counts, as the checks below go by index. The six fonts are the entries the host can
  // do without.
  const std::vector<HostFile> expected = {
      {files.hostDir + "/host.html", true},
      {files.hostDir + "/host.js", true},
      {files.ruffleDir + "/ruffle.js", true},
      {files.ruffleDir + "/0a1b.wasm", true},
      {files.extensionDir + "/libtobrin-calls.so", true},
      {files.hostDir + "/script/start.mjs", true},
      {files.hostDir + "/wqy-microhei-cjk.ttf", false},
      {files.hostDir + "/liberation-sans.ttc", false},
      {files.hostDir + "/liberation-serif.ttf", false},
      {files.hostDir + "/liberation-mono.ttf", false},
      {files.hostDir + "/arphic-song.ttc", false},
      {files.hostDir + "/arphic-kai.ttf", false},
  };
  const std::vector<HostFile> listed = flashhost::ListHostFiles(files);
  // Stops the test on a different length, since the loop would otherwise index past the end of
  // expected.
  ASSERT_EQ(listed.size(), expected.size());
  for (std::size_t i = 0; i < listed.size(); ++i) {
    EXPECT_EQ(listed[i].path, expected[i].path);
    EXPECT_EQ(listed[i].needed, expected[i].needed) << listed[i].path;
  }
  EXPECT_EQ(flashhost::HostPageFile(files), expected[0].path);
  EXPECT_EQ(flashhost::ExtensionFile(files), expected[4].path);
}

TEST(HostFiles, NameAMissingRuffleModuleByItsPattern) {
  ScratchFolder scratch;
  const HostFiles files = Install(scratch.path(), {"share/tobrin/host/ruffle/ruffle.js"});
  // Index 3 is the module's place in the list. With no .wasm file in the folder, the entry is kept
  // and carries the pattern instead of a name.
  EXPECT_EQ(flashhost::ListHostFiles(files)[3].path, files.ruffleDir + "/*.wasm");
}

TEST(SandboxPaths, ShowOnlyWhatTheWebProcessReads) {
  ScratchFolder scratch;
  // Naming "run/socket" and "course/index.swf" also creates the folders "run" and "course", which
  // the cases expect to see. "gone" is not created.
  const HostFiles files = Install(
      scratch.path(), {"share/tobrin/host/ruffle/ruffle.js", "lib/tobrin/libtobrin-calls.so",
                       "run/socket", "course/index.swf", "course.iso"});
  const std::string root = fs::canonical(scratch.path()).string();
  struct Case {
    std::string socketPath;
    std::vector<flashhost::ServedDisc> drives;
    std::vector<std::string> paths;
  };
  const std::vector<std::string> host = {root + "/share/tobrin/host",
                                         root + "/share/tobrin/host/ruffle", root + "/lib/tobrin"};
  // Appends to a copy of the host folders, so the cases do not affect each other and the three
  // host folders come first in each expected list.
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> paths = host;
    paths.insert(paths.end(), more.begin(), more.end());
    return paths;
  };
  // A socket is shown through the folder that holds it: "run/socket" gives "run". Drive E's
  // "course/../course" comes out as plain "course".
  const std::vector<Case> cases = {
      {"", {}, host},
      {root + "/run/socket", {}, with({root + "/run"})},
      // A disc image is read by the program; a drive that is gone is left out.
      {"",
       {{'E', root + "/course/../course"}, {'F', root + "/course.iso"}, {'G', root + "/gone"}},
       with({root + "/course"})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(flashhost::SandboxPaths(files, c.socketPath, c.drives), c.paths) << c.socketPath;
  }
}

}  // namespace
