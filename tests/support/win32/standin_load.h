// The stand-in's load run: the same sequence of calls as the load movie the
// Linux program plays, sent as call notifications into the real program.
// 10,000 rounds of every kind of call, one round per turn of the message
// loop (so the commands the calls post run between rounds), then 10 movie
// loads by "gotoSWF1", each playing 100 more rounds, with the counts carried
// across in the program's store, then "flashClose". Every reply is checked
// here; every 1,000 rounds, and after each load, a line with the counts and
// the process's memory (working set, private memory committed) goes to the
// transcript:
//   load round=R movie=M calls=C wrong=W ms=T working_set_kib=K private_kib=P
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace standin {

// What the program did with one call notification.
struct CallOutcome {
  LRESULT result = 0;
  int replies = 0;     // the return values set while it was handled
  std::wstring reply;  // the last of them
};

// Sends the call request to the Flash control's parent and returns its outcome.
using SendCall = std::function<CallOutcome(HWND flash, const std::wstring& request)>;
using RecordLine = std::function<void(const std::string& line)>;

// Starts the part of the run that follows a movie load: the first when the
// store holds no counts yet, else the next loaded movie's.
void StartLoadRun(HWND flash, SendCall send, RecordLine record);
// Plays one turn; the run posts kLoadTurn to the control for each.
void ContinueLoadRun(HWND flash);

inline constexpr UINT kLoadTurn = WM_APP + 3;

}  // namespace standin
