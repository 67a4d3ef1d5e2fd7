// The file browser on Windows is explorer.
#include <windows.h>

#include <string>

#include "base/win32/wide_text.h"
#include "bridge/files/process_launcher.h"
#include "bridge/files/windows_command_line.h"

namespace {

class ExplorerLauncher : public ProcessLauncher {
 public:
  bool StartFileBrowser(const std::vector<std::u16string>& arguments) override {
    std::u16string commandLine = u"explorer";
    for (const std::u16string& argument : arguments) {
      commandLine += u' ';
      commandLine += QuoteWindowsArgument(argument);
    }
    // CreateProcessW may write to the command line it is given.
    std::wstring wide = text::ToWide(commandLine);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // Without an application name, the program is the command line's first word, looked up along
    // the system's search path.
    if (!CreateProcessW(nullptr, wide.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
      return false;
    }
    // Closing the handles does not end the started process; keeping them would leak two per call.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
  }
};

}  // namespace

std::unique_ptr<ProcessLauncher> MakeProcessLauncher() {
  return std::make_unique<ExplorerLauncher>();
}
