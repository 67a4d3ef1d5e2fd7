/*
 * Checks how one "key-value" argument becomes an entry of the store and how it is read back.
 * SetGlobal splits and stores, GetGlobal looks up the exact key, and size() shows whether an entry
 * was added or replaced. Each test fills stores of its own, so none depends on another.
 */
#include "bridge/global_store.h"

#include <gtest/gtest.h>

#include "base/text.h"

namespace {

// Without a dash the whole argument is dropped and the empty key gets an empty value, so the size
// is still 1. Blanks are kept on both sides.
TEST(GlobalStore, SplitsAtTheFirstDashOnly) {
  const struct {
    std::u16string argument, key, value;
  } cases[] = {
      {u"unit-3", u"unit", u"3"},
      {u"path-a-b", u"path", u"a-b"},
      {u"-rest", u"", u"rest"},
      {u"key-", u"key", u""},
      {u"-", u"", u""},
      {u"nodash", u"", u""},
      {u"单元-三", u"单元", u"三"},
      {u" k - v ", u" k ", u" v "},
  };
  for (const auto& c : cases) {
    GlobalStore store;
    store.SetGlobal(c.argument);
    EXPECT_EQ(store.size(), 1u);
    EXPECT_EQ(store.GetGlobal(c.key), c.value) << testing::PrintToString(c.argument);
  }
}

TEST(GlobalStore, AbsentKeyIsNotAnEmptyValue) {
  GlobalStore store;
  EXPECT_EQ(store.GetGlobal(u""), std::nullopt);
  store.SetGlobal(u"key-");
  EXPECT_EQ(store.GetGlobal(u"key"), u"");
  EXPECT_EQ(store.GetGlobal(u"Key"), std::nullopt);
  EXPECT_EQ(store.GetGlobal(u"key "), std::nullopt);
}

TEST(GlobalStore, ReplacesAndKeepsOneEntryPerKey) {
  GlobalStore store;
  store.SetGlobal(u"a-1");
  store.SetGlobal(u"A-2");
  store.SetGlobal(u"a-3");
  store.SetGlobal(u"-e");
  store.SetGlobal(u"nodash");  // replaces the empty key's value
  // The keys are "a", "A" and the empty one.
  EXPECT_EQ(store.size(), 3u);
  EXPECT_EQ(store.GetGlobal(u"a"), u"3");
  EXPECT_EQ(store.GetGlobal(u"A"), u"2");
  EXPECT_EQ(store.GetGlobal(u""), u"");
}

TEST(GlobalStore, HoldsManyKeys) {
  GlobalStore store;
  auto number = [](int i) { return text::AsciiToUtf16(std::to_string(i)); };
  for (int i = 0; i < 100000; ++i) store.SetGlobal(u"k" + number(i) + u"-" + number(i * 7));
  EXPECT_EQ(store.size(), 100000u);
  // 99999 * 7 = 699993.
  EXPECT_EQ(store.GetGlobal(u"k99999"), u"699993");
}

}  // namespace
