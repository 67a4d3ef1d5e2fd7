// The process-wide application object of tobrin.exe.
#include "app/win32/tobrin_app.h"

CTobrinApp theApp;
