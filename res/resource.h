// Resource ids of the Windows program, shared by the resource script and the
// code. The skip button is IDC_SKIP (1001) of bridge/dispatcher.h.
#pragma once

#define IDD_TOBRIN_DIALOG 102
#define IDR_MAINFRAME 162
#define IDI_SPARE_ICON 168
#define IDD_START_BMP 169
#define IDB_SPLASH 176
