// The stand-in that notes its arguments (tests/support/argument_recorder.h).
#include <cstdlib>

#include "tests/support/argument_recorder.h"

int main(int argc, char** argv) {
  const char* log = std::getenv("TOBRIN_STUB_LOG");
  if (!log) return 1;
  return NoteStart(log, NotedStart(argv + 1, argv + argc)) ? 0 : 1;
}
