// The call log in a file, or on standard error.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "base/linux/call_log.h"

namespace flashhost {

class FileCallLog : public CallLogSink {
 public:
  // Writes to standard error when `file` is empty, else appends to `file`.
  // Nothing when the file cannot be opened.
  static std::unique_ptr<FileCallLog> Open(const std::string& file);
  ~FileCallLog() override;
  FileCallLog(const FileCallLog&) = delete;
  FileCallLog& operator=(const FileCallLog&) = delete;

  bool IsEnabled() const override { return true; }
  // Control characters in the text are written as "\xNN", so one event
  // stays one line.
  void Write(std::string_view kind, std::string_view text) override;

 private:
  explicit FileCallLog(std::FILE* out) : m_out(out) {}

  std::FILE* m_out;
};

}  // namespace flashhost
