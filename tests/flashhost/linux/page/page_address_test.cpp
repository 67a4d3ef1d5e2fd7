/*
 * Checks that HostPageAddress turns a set of options into the host page's address, leaving out
 * what is off or empty, even the "?" when nothing remains. Page options go in as written, in their
 * order, while the background's value is percent-escaped.
 */
#include "flashhost/linux/page/page_address.h"

#include <gtest/gtest.h>

namespace {

using flashhost::HostPageAddress;
using flashhost::PageAddressOptions;

TEST(PageAddress, CarriesTheOptionsThatAreSet) {
  struct Case {
    PageAddressOptions options;
    const char* address;
  } cases[] = {
      {{}, "tobrin://app/host.html"},
      {{true, true, {}, ""}, "tobrin://app/host.html?calls=page&log=1"},
      {{false, false, {"renderer=canvas", "quality=low"}, ""},
       "tobrin://app/host.html?renderer=canvas&quality=low"},
      // The stage's colour is a value of the query: its "#" is escaped.
      {{false, true, {}, "#1a2B3c"}, "tobrin://app/host.html?log=1&background=%231a2B3c"},
      {{false, false, {}, "a&b=c d"}, "tobrin://app/host.html?background=a%26b%3Dc%20d"},
  };
  for (const Case& c : cases) EXPECT_EQ(HostPageAddress(c.options), c.address);
}

}  // namespace
