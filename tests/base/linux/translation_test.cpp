#include "base/linux/translation.h"

#include <gtest/gtest.h>

namespace {

// What no catalogue answers stays as written: the empty text too, which
// gettext would answer with a catalogue's header.
TEST(Translation, WithoutACatalogueTheEnglishStaysAndBlanksAreFilled) {
  translation::Start();
  EXPECT_STREQ(Translated("Choose the course disc"), "Choose the course disc");
  EXPECT_STREQ(Translated(""), "");
  EXPECT_STREQ(TranslatedCount("%lu second", "%lu seconds", 1), "%lu second");
  EXPECT_STREQ(TranslatedCount("%lu second", "%lu seconds", 3), "%lu seconds");
  EXPECT_EQ(Formatted("%s: %d", "E:", 3), "E:: 3");
  // A translation may put the blanks in another order.
  EXPECT_EQ(Formatted("%2$s %1$lu", 3UL, "次"), "次 3");
}

}  // namespace
