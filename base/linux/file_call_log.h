// The call log in a file, or on standard error.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "base/linux/call_log.h"

namespace calllog {

class FileLog : public Sink {
 public:
  // Writes to standard error when `file` is empty, else appends to `file`.
  // Nothing when the file cannot be opened.
  static std::unique_ptr<FileLog> Open(const std::string& file);
  ~FileLog() override;
  FileLog(const FileLog&) = delete;
  FileLog& operator=(const FileLog&) = delete;

  bool IsEnabled() const override { return true; }
  // Control characters in the text are written as "\xNN", so one event
  // stays one line.
  void Write(std::string_view kind, std::string_view text) override;

 private:
  explicit FileLog(std::FILE* out) : m_out(out) {}

  std::FILE* m_out;
};

}  // namespace calllog
