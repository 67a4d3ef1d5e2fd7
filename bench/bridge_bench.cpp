// What one movie call costs the bridge: decoding the request, building the
// reply, dispatching; against the baseline of copying the request text once.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "bridge/call_notification.h"
#include "bridge/call_request.h"
#include "tests/support/recording_host.h"

namespace {

// The request the Flash runtime sends for a call with one string argument.
std::u16string RuntimeRequest(std::u16string_view name) {
  return u"<invoke name=\"" + std::u16string(name) +
         u"\" returntype=\"xml\"><arguments><string>x</string></arguments></invoke>";
}

const std::vector<std::u16string>& TypicalNames() {
  static const std::vector<std::u16string> names = {
      u"fullScreenShow",
      u"flashClose",
      u"windownSmall",
      u"normalShow",
      u"getRunPath",
      u"skipSWF",
      u"gotoSWF3",
      u"getSWFIndexFromName:start",
      u"cTrace:chapter 1 loaded",
      u"setGlobal:unit-3",
      u"getGlobal:unit",
      u"OpenFlashFiles:C:\\Course Files",
      u"GetFlashFiles:",
  };
  return names;
}

// A host that does nothing but the bookkeeping, so only the bridge is timed.
class QuietHost : public RecordingHost {
 public:
  void SetReturnValue(std::u16string_view reply) override { benchmark::DoNotOptimize(reply); }
};

void BM_CopyRequest(benchmark::State& state) {
  std::u16string request = RuntimeRequest(TypicalNames()[state.range(0)]);
  for (auto _ : state) {
    std::u16string copy(request.c_str());
    benchmark::DoNotOptimize(copy);
  }
}

void BM_ParseCallName(benchmark::State& state) {
  std::u16string request = RuntimeRequest(TypicalNames()[state.range(0)]);
  for (auto _ : state) benchmark::DoNotOptimize(ParseCallName(request));
}

void BM_HandleCallNotification(benchmark::State& state) {
  std::u16string request = RuntimeRequest(TypicalNames()[state.range(0)]);
  QuietHost host;
  host.globals.SetGlobal(u"unit-3");
  for (auto _ : state) {
    host.calls.clear();
    benchmark::DoNotOptimize(HandleCallNotification(request.c_str(), host));
  }
  state.SetLabel(text::Utf16ToUtf8(TypicalNames()[state.range(0)]));
}

void BM_MakeStringReply(benchmark::State& state) {
  std::u16string value(static_cast<std::size_t>(state.range(0)), u'v');
  for (auto _ : state) benchmark::DoNotOptimize(MakeStringReply(value));
  state.SetComplexityN(state.range(0));
}

// Cost against the request's length: a call name of n code units.
void BM_ParseLongName(benchmark::State& state) {
  std::u16string request = RuntimeRequest(std::u16string(state.range(0), u'n'));
  for (auto _ : state) benchmark::DoNotOptimize(ParseCallName(request));
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}

// Worst shapes: deep nesting before the invoke element, and stray end tags.
void BM_ParseDeepNesting(benchmark::State& state) {
  std::u16string request;
  for (int i = 0; i < state.range(0); ++i) request += u"<a>";
  request += u"<invoke name=\"skipSWF\"/>";
  for (auto _ : state) benchmark::DoNotOptimize(ParseCallName(request));
  state.SetComplexityN(state.range(0));
}

void BM_ParseStrayEndTags(benchmark::State& state) {
  std::u16string request;
  for (int i = 0; i < state.range(0); ++i) request += u"</a>";
  request += u"<invoke name=\"skipSWF\"/>";
  for (auto _ : state) benchmark::DoNotOptimize(ParseCallName(request));
  state.SetComplexityN(state.range(0));
}

void TypicalArgs(benchmark::internal::Benchmark* b) {
  for (std::size_t i = 0; i < TypicalNames().size(); ++i) b->Arg(static_cast<int>(i));
}

}  // namespace

BENCHMARK(BM_CopyRequest)->Apply(TypicalArgs);
BENCHMARK(BM_ParseCallName)->Apply(TypicalArgs);
BENCHMARK(BM_HandleCallNotification)->Apply(TypicalArgs);
BENCHMARK(BM_MakeStringReply)->RangeMultiplier(16)->Range(1, 1 << 20)->Complexity();
BENCHMARK(BM_ParseLongName)->RangeMultiplier(16)->Range(16, 1 << 20)->Complexity();
BENCHMARK(BM_ParseDeepNesting)->RangeMultiplier(10)->Range(10, 100000)->Complexity();
BENCHMARK(BM_ParseStrayEndTags)->RangeMultiplier(4)->Range(4, 1024)->Complexity();

BENCHMARK_MAIN();
