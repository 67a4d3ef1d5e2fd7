// Scratch folders and the file and environment helpers tests share.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// A fresh, empty folder, removed with everything in it at the end.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return m_path; }
  // The path of `name` inside, as the program's UTF-16 text.
  std::u16string Child(std::string_view name) const;
  // Names of the entries inside, sorted.
  std::vector<std::string> Entries() const;

 private:
  std::filesystem::path m_path;
};

// The whole content of a file; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& file);
void WriteFileBytes(const std::filesystem::path& file, std::string_view bytes);
// Waits up to `seconds` for a file to exist.
bool WaitForFile(const std::filesystem::path& file, double seconds);
// Sets an environment variable of this process, inherited by its children.
void SetEnvironment(const char* name, const std::string& value);
