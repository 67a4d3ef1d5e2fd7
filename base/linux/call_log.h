// The call log (tobrin --log): one line per event, with a time stamp, so a
// user or a course author can see what a disc does. The program makes one
// and hands it to whoever writes to it.
#pragma once

#include <string_view>

namespace flashhost {

class CallLogSink {
 public:
  virtual ~CallLogSink() = default;
  // Whether lines go anywhere: what only a line would need is left undone.
  virtual bool On() const = 0;
  // One line: the time stamp, the kind of event ("call", "load", ...), the
  // text.
  virtual void Write(std::string_view kind, std::string_view text) = 0;
};

// No log was asked for.
class NullCallLog : public CallLogSink {
 public:
  bool On() const override { return false; }
  void Write(std::string_view, std::string_view) override {}
};

}  // namespace flashhost
