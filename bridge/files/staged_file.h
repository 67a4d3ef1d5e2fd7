// A download's target written safely: the bytes go to a new temporary file in
// the target's folder, which replaces the target only once it is complete.
// Implemented per platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

class StagedFile {
 public:
  StagedFile();
  ~StagedFile();  // removes the temporary file unless it was committed
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Creates the temporary file beside `target`, open for writing only and
  // shared with no one; false when it cannot be made.
  bool Open(std::u16string_view target);
  // Appends all `size` bytes; false on failure.
  bool Write(const std::uint8_t* data, std::size_t size);
  // Closes the temporary file and moves it over the target; false on failure,
  // and the target is then left as it was.
  bool Commit();

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};
