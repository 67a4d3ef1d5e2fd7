// The process-wide application object of tobrin.exe.
#include "app/win32/file_services_win.h"
#include "app/win32/tobrin_app.h"

namespace {

WinFileServices g_files;

}  // namespace

CTobrinApp theApp(g_files);
