// Finding a file on a course disc of thousands of files by a name in another
// case than the disc's, as a movie made on Windows asks for it: on a folder
// disc, whose folders are listed once and kept, and in an image of it;
// against the exact name, which the file system finds on its own.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "disc/linux/disc_files.h"
#include "tests/support/disc_image_maker.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFolders = 40;
constexpr int kFilesPerFolder = 100;  // 4,000 files

std::string Number(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%04d", n);
  return text;
}

// The disc: Unit00../Page0000.txt ..., made once.
struct Disc {
  Disc() {
    char pattern[] = "/tmp/tobrin-names-bench-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    base = pattern;
    for (int folder = 0; folder < kFolders; ++folder) {
      fs::path dir = base / "disc" / ("Unit" + Number(folder));
      fs::create_directories(dir);
      for (int file = 0; file < kFilesPerFolder; ++file)
        std::ofstream(dir / ("Page" + Number(file) + ".txt")) << "x";
    }
    if (!MakeDiscImage(base / "disc", base / "disc.iso")) std::abort();
  }
  ~Disc() { fs::remove_all(base); }
  std::string Folder() const { return (base / "disc").string(); }
  std::string Image() const { return (base / "disc.iso").string(); }
  fs::path base;
};

const Disc& TheDisc() {
  static const Disc disc;
  return disc;
}

// The i-th file's path as the disc writes it, or in upper case.
std::string PathOf(int i, bool upper) {
  const int folder = i % kFolders;
  const int file = (i / kFolders) % kFilesPerFolder;
  std::string path = "Unit" + Number(folder) + "/Page" + Number(file) + ".txt";
  if (upper) {
    for (char& c : path) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return path;
}

void Lookup(benchmark::State& state, bool image, bool upper) {
  disc::DiscFiles discs;
  const std::string root = image ? discs.AddImage(TheDisc().Image()).value()
                                 : discs.AddFolder(TheDisc().Folder()).value();
  int i = 0;
  for (auto _ : state) {
    auto file = discs.ResolveInside(root, PathOf(i++, upper));
    if (!file) state.SkipWithError("not found");
    benchmark::DoNotOptimize(file);
  }
}

void BM_FolderExactName(benchmark::State& state) {
  Lookup(state, false, false);
}
void BM_FolderOtherCase(benchmark::State& state) {
  Lookup(state, false, true);
}
void BM_ImageExactName(benchmark::State& state) {
  Lookup(state, true, false);
}
void BM_ImageOtherCase(benchmark::State& state) {
  Lookup(state, true, true);
}

// A disc just opened: every folder's first lookup lists it.
void BM_FolderOtherCaseFirstInEachFolder(benchmark::State& state) {
  for (auto _ : state) {
    disc::DiscFiles discs;
    const std::string root = discs.AddFolder(TheDisc().Folder()).value();
    for (int i = 0; i < kFolders; ++i)
      benchmark::DoNotOptimize(discs.ResolveInside(root, PathOf(i, true)));
  }
  state.SetItemsProcessed(state.iterations() * kFolders);
}

BENCHMARK(BM_FolderExactName);
BENCHMARK(BM_FolderOtherCase);
BENCHMARK(BM_ImageExactName);
BENCHMARK(BM_ImageOtherCase);
BENCHMARK(BM_FolderOtherCaseFirstInEachFolder);

}  // namespace

BENCHMARK_MAIN();
