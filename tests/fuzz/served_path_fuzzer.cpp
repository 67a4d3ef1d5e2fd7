// A path the web view asks for, below a real folder tree that holds symbolic
// links to outside it: whatever resolves is a regular file inside the root.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "disc/linux/path_rules.h"

namespace {

namespace fs = std::filesystem;

struct Tree {
  std::string top;      // holds root/ and outside/
  std::string root;     // as real a path as ResolveInside gives back
  std::string outside;  // what the links below root lead to
};

void Touch(const fs::path& file) {
  std::ofstream(file) << "x";
}

Tree MakeTree() {
  char pattern[] = "/tmp/tobrin-served-XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  Tree tree;
  tree.top = fs::canonical(pattern).string();
  fs::path root = fs::path(tree.top) / "root";
  fs::path outside = fs::path(tree.top) / "outside";
  fs::create_directories(root / "sub" / "deep");
  fs::create_directories(outside);
  Touch(root / "start");
  Touch(root / "a.swf");
  Touch(root / "sub" / "b.xml");
  Touch(root / "sub" / "deep" / "c.mp3");
  Touch(outside / "secret.txt");
  fs::create_directory_symlink("../outside", root / "out");
  fs::create_symlink("../outside/secret.txt", root / "secret.txt");
  fs::create_directory_symlink(tree.top, root / "sub" / "up");
  fs::create_directory_symlink("sub", root / "in");
  fs::create_symlink("/etc/passwd", root / "passwd");
  tree.root = root.string();
  tree.outside = outside.string();
  return tree;
}

const Tree& TheTree() {
  static const Tree tree = MakeTree();
  static const bool cleanup = [] {
    std::atexit([] { fs::remove_all(TheTree().top); });
    return true;
  }();
  (void)cleanup;
  return tree;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Tree& tree = TheTree();
  std::string_view relative(reinterpret_cast<const char*>(data), size);
  auto resolved = disc::ResolveInside(tree.root, relative);
  if (!resolved) return 0;
  if (resolved->compare(0, tree.root.size() + 1, tree.root + "/") != 0) __builtin_trap();
  struct stat info {};
  if (lstat(resolved->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) __builtin_trap();
  return 0;
}
