/*
 * Plays a long sequence of calls into the host, one round per window message, and checks the
 * replies. StartLoadRun must come first: it fills g_run, the state all steps share, and posts the
 * first kLoadTurn. Each ContinueLoadRun then plays one round and either posts the next turn or, at
 * the end of a segment, reports and chooses what follows. Between movies the counts travel through
 * the host's own store, from which the next StartLoadRun reads them back.
 */
#include "tests/support/win32/standin_load.h"

#include <psapi.h>

#include <optional>
#include <sstream>

#include "tests/support/win32/utf8.h"

namespace standin {
namespace {

constexpr long kRounds = 10000;  // in the first movie
constexpr long kCheckpoint = 1000;
constexpr long kRoundsPerLoadedMovie = 100;
constexpr long kMovies = 11;
constexpr long kKeys = 100;  // the store stays small: memory must not grow

struct Run {
  SendCall send;
  RecordLine record;
  long round = 0;
  long end = 0;  // of the current segment
  long calls = 0;
  long wrong = 0;
  long movie = 0;
  DWORD segmentStart = 0;
  std::wstring runPath;
};
Run g_run;

std::wstring Escaped(const std::wstring& text) {
  std::wstring out;
  for (wchar_t c : text) {
    if (c == L'&') {
      out += L"&amp;";
    } else if (c == L'<') {
      out += L"&lt;";
    } else if (c == L'"') {
      out += L"&quot;";
    } else {
      out += c;
    }
  }
  return out;
}

// Sends without counting or checking; only calls made through Check enter the totals, so reading
// and saving the counts leaves them unchanged.
CallOutcome Call(HWND flash, const std::wstring& name) {
  return g_run.send(flash, L"<invoke name=\"" + Escaped(name) +
                               L"\" returntype=\"xml\"><arguments></arguments></invoke>");
}

// `want` empty: the call must get no reply.
void Check(HWND flash, const std::wstring& name, const std::optional<std::wstring>& want) {
  const CallOutcome got = Call(flash, name);
  ++g_run.calls;
  // No reply and an empty reply differ: nullopt demands zero replies, while L"" demands exactly
  // one, "<string></string>". The result must be 1 in both cases.
  const bool right = got.result == 1 && got.replies == (want ? 1 : 0) &&
                     (!want || got.reply == L"<string>" + *want + L"</string>");
  if (right) return;
  // Only the first mismatch is written out; later ones just raise the count, which carries over to
  // later movies.
  if (g_run.wrong == 0) {
    g_run.record("load wrong " + Utf8(name) + " => result " + std::to_string(got.result) + " " +
                 (got.replies > 0 ? Utf8(got.reply) : std::string("no reply")));
  }
  ++g_run.wrong;
}

std::optional<long> StoredNumber(HWND flash, const std::wstring& key) {
  const CallOutcome got = Call(flash, L"getGlobal:" + key);
  if (got.replies == 0) return std::nullopt;
  // Skips the opening tag; wcstol then stops at the closing one, so "<string>10000</string>" gives
  // 10000.
  return std::wcstol(got.reply.c_str() + std::wcslen(L"<string>"), nullptr, 10);
}

void Round(HWND flash) {
  const std::wstring round = std::to_wstring(g_run.round);
  // Keys repeat every 100 rounds: round 250 overwrites k50 with "v-250" and must read that back,
  // not the "v-150" stored earlier.
  const std::wstring key = L"k" + std::to_wstring(g_run.round % kKeys);
  Check(flash, L"setGlobal:" + key + L"-v-" + round, std::nullopt);
  Check(flash, L"getGlobal:" + key, L"v-" + round);  // only the first "-" splits
  Check(flash, L"getGlobal:never.stored", std::nullopt);
  Check(flash, L"getSWFIndexFromName:start", L"1");
  Check(flash, L"getSWFIndexFromName:elsewhere", L"");
  Check(flash, L"getRunPath", g_run.runPath);
  Check(flash, L"noSuchCall:" + round, std::nullopt);
  // Past the one-entry playlist: the skips these queue load nothing.
  Check(flash, L"gotoSWF2", std::nullopt);
  Check(flash, L"skipSWF", std::nullopt);
  ++g_run.round;
}

// Private memory committed in the process, in bytes: Wine leaves the
// process's own figure for it at 0, so it is counted region by region.
SIZE_T PrivateCommitted() {
  SIZE_T total = 0;
  MEMORY_BASIC_INFORMATION region;
  // Steps from each region's end to the next; the walk ends when VirtualQuery fails past the last
  // address it can describe.
  for (const char* at = nullptr; VirtualQuery(at, &region, sizeof region) == sizeof region;
       at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += region.RegionSize;
  }
  return total;
}

void Report() {
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  K32GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
  std::ostringstream line;
  line << "load round=" << g_run.round << " movie=" << g_run.movie << " calls=" << g_run.calls
       << " wrong=" << g_run.wrong << " ms=" << GetTickCount() - g_run.segmentStart
       << " working_set_kib=" << memory.WorkingSetSize / 1024
       << " private_kib=" << PrivateCommitted() / 1024;
  g_run.record(line.str());
}

void StartSegment(HWND flash, long rounds) {
  g_run.end = g_run.round + rounds;
  g_run.segmentStart = GetTickCount();
  PostMessageW(flash, kLoadTurn, 0, 0);
}

}  // namespace

void StartLoadRun(HWND flash, SendCall send, RecordLine record) {
  g_run.send = std::move(send);
  g_run.record = std::move(record);
  wchar_t directory[MAX_PATH];
  const DWORD n = GetCurrentDirectoryW(MAX_PATH, directory);
  // A length of MAX_PATH or more means the buffer was too small, and 0 means failure; both leave
  // runPath empty.
  g_run.runPath.assign(directory, n < MAX_PATH ? n : 0);
  const auto round = StoredNumber(flash, L"load.round");
  if (!round) {
    g_run.movie = 1;
    StartSegment(flash, kCheckpoint);
    return;
  }
  g_run.round = *round;
  g_run.calls = StoredNumber(flash, L"load.calls").value_or(-1);
  g_run.wrong = StoredNumber(flash, L"load.wrong").value_or(-1);
  // The store holds the number of the movie that just ended, so 1 makes this one movie 2.
  g_run.movie = StoredNumber(flash, L"load.movie").value_or(-1) + 1;
  StartSegment(flash, kRoundsPerLoadedMovie);
}

void ContinueLoadRun(HWND flash) {
  Round(flash);
  if (g_run.round < g_run.end) {
    PostMessageW(flash, kLoadTurn, 0, 0);
    return;
  }
  Report();
  // The first movie plays ten segments of 1000 rounds. At round 10000 it hands over, movie 2 runs
  // to 10100, and movie 11 ends at 11000 and closes the program.
  if (g_run.movie == 1 && g_run.round < kRounds) {
    StartSegment(flash, kCheckpoint);
  } else if (g_run.movie < kMovies) {
    // Leaves the counts to the next movie, and makes no further call: one
    // more "gotoSWF2" would keep "start" from loading.
    Call(flash, L"setGlobal:load.round-" + std::to_wstring(g_run.round));
    Call(flash, L"setGlobal:load.calls-" + std::to_wstring(g_run.calls));
    Call(flash, L"setGlobal:load.wrong-" + std::to_wstring(g_run.wrong));
    Call(flash, L"setGlobal:load.movie-" + std::to_wstring(g_run.movie));
    Call(flash, L"gotoSWF1");
  } else {
    Call(flash, L"flashClose");
  }
}

}  // namespace standin
