/*
 * Turns the program's arguments into one CommandLine and builds the help text. The arguments are
 * read once, left to right, and the first help, version or error ends the reading, so what follows
 * it is not looked at. Texts are translated first and have their %s filled in afterwards.
 */
#include "app/command_line.h"

#include "base/text.h"

namespace {

// `pattern` with its %s filled in by `name`.
std::string Filled(std::string pattern, std::string_view name) {
  // Only the first %s is replaced. A text without one comes back unchanged, so a translation
  // lacking it loses the name but still shows.
  const std::size_t blank = pattern.find("%s");
  if (blank != std::string::npos) pattern.replace(blank, 2, name);
  return pattern;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments, Translate translate) {
  CommandLine line;
  bool optionsEnded = false;
  auto fail = [&](std::string error) {
    line.action = CommandLine::Action::kUsageError;
    line.error = std::move(error);
    return line;
  };
  for (const std::string& argument : arguments) {
    // Only the first -- is dropped. After it even --help counts as a path, so "-- -x" plays a disc
    // named -x.
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (argument == "--help" || argument == "-h")) {
      line.action = CommandLine::Action::kHelp;
      return line;
    } else if (!optionsEnded && argument == "--version") {
      line.action = CommandLine::Action::kVersion;
      return line;
    } else if (!optionsEnded && argument == "--log") {
      line.log = "";
    } else if (!optionsEnded && text::StartsWith(argument, "--log=")) {
      // "--log=" is six characters long, so --log=a.txt leaves "a.txt". An empty name is refused
      // here because an empty log would mean standard error.
      if (argument.size() == 6) return fail(translate("--log= needs a file name"));
      line.log = argument.substr(6);
    } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
      // A lone "-" does not get here: its size is 1, so it is taken as a path.
      return fail(Filled(translate("unknown option %s"), argument));
    } else if (line.path) {
      return fail(translate("only one disc can be played at a time"));
    } else if (argument.empty()) {
      return fail(translate("the disc's path is empty"));
    } else {
      line.path = argument;
    }
  }
  return line;
}

std::string UsageText(std::string_view program, Translate translate) {
  return Filled(
      translate("Usage: %s [--log[=FILE]] [PATH]\n"
                "Plays a courseware disc.\n"
                "\n"
                "PATH is a disc image (.iso) or a folder holding the disc's files (a copied\n"
                "disc or a mount point); it becomes drive E:. A movie (.swf) plays first from\n"
                "the disc it lies on, or alone, its folder drive E:. Without PATH the program\n"
                "looks for the disc on the mounted CD-ROM and DVD drives.\n"
                "\n"
                "  -h, --help     show this help and exit\n"
                "      --version  show the program's version and exit\n"
                "      --log      write a line for every call, reply, movie load, download,\n"
                "                 folder, message and the movies' trace() output and\n"
                "                 Ruffle's warnings and errors to standard error\n"
                "      --log=FILE the same, added to FILE\n"
                "\n"
                "The environment variable TOBRIN_DRIVES maps drive letters to folders:\n"
                "  TOBRIN_DRIVES=\"E=cdrom:/srv/disc;D=fixed:/home/me/Downloads\"\n"),
      program);
}
