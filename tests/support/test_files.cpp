/*
 * Backs scratch folders with a directory under the system's temporary one: the constructor makes
 * it, Child and Entries work from its stored path, and the destructor deletes the tree. The file
 * helpers read and write in binary mode, so line endings reach a test unchanged.
 */
#include "tests/support/test_files.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "base/text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <stdlib.h>
#endif

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
  // Counts folders within the process, so two made in the same clock tick still get different
  // names, ending in "-0" and "-1".
  static int counter = 0;
  auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  m_path = fs::temp_directory_path() /
           ("tobrin-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
  fs::create_directories(m_path);
}

ScratchFolder::~ScratchFolder() {
  // With an error code, a failed removal does not throw out of the destructor, which would end the
  // test program.
  std::error_code ignored;
  fs::remove_all(m_path, ignored);
}

std::u16string ScratchFolder::Child(std::string_view name) const {
  return text::Utf8ToUtf16((m_path / fs::u8path(name)).u8string());
}

std::vector<std::string> ScratchFolder::Entries() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(m_path)) {
    names.push_back(entry.path().filename().u8string());
  }
  // The directory iterator gives no particular order.
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadFileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool WaitForFile(const fs::path& file, double seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The file is looked for before the deadline, so even a wait of 0 seconds checks once.
  while (!fs::exists(file)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

void SetEnvironment(const char* name, const std::string& value) {
#ifdef _WIN32
  SetEnvironmentVariableW(fs::u8path(name).wstring().c_str(), fs::u8path(value).wstring().c_str());
#else
  setenv(name, value.c_str(), 1);
#endif
}
