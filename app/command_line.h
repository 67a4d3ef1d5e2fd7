// The Linux program's command line: tobrin [--help | --version] [--log[=FILE]] [PATH].
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CommandLine {
  enum class Action { kPlay, kHelp, kVersion, kUsageError };
  Action action = Action::kPlay;
  // The disc to play: an image, a folder or a movie on it. Nothing: scan
  // the drives.
  std::optional<std::string> path;
  // The call log: empty for standard error, else the file it goes to;
  // nothing when no log is kept.
  std::optional<std::string> log;
  // For kUsageError: what was wrong, in plain words.
  std::string error;
};

// Puts an English text a person reads (a name goes where it says %s) in
// their language. The Linux program passes its catalogue's lookup; xgettext
// reads the texts below by this parameter's name, `translate`.
using Translate = const char* (*)(const char* english);

// The English as written: for a program without a catalogue.
inline const char* AsWritten(const char* english) {
  return english;
}

// The arguments after the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments,
                             Translate translate = AsWritten);

// What --help prints.
std::string UsageText(std::string_view program, Translate translate = AsWritten);
