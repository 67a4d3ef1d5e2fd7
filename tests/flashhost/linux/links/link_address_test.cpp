/*
 * Checks how ReadLink sorts a link into a web address, a file on the disc or nothing, and how
 * DrivePathOf names a disc file the Windows way. However a disc link is written, its address comes
 * out as "disc/", the drive letter and a path with forward slashes, which is the form DrivePathOf
 * takes.
 */
#include "flashhost/linux/links/detail/link_address.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using flashhost::LinkedPlace;
using Kind = LinkedPlace::Kind;

TEST(LinkAddress, LinksAreReadAsAMovieMadeForWindowsMeansThem) {
  struct Case {
    const char* uri;  // as the web view is asked to go to it
    Kind kind;
    // A web address is expected unchanged, even its trailing "?", while a disc file loses its
    // query mark and fragment. Escapes are decoded before backslashes become slashes, so
    // "docs%5Cpage.htm" ends as "docs/page.htm". The path keeps its case. The address is empty for
    // kNothing.
    const char* address;
  } cases[] = {
      {"http://example.com/a?b=1", Kind::kWeb, "http://example.com/a?b=1"},
      {"https://example.com/a?", Kind::kWeb, "https://example.com/a?"},
      {"tobrin://app/disc/E/docs/guide.pdf", Kind::kDiscFile, "disc/E/docs/guide.pdf"},
      {"tobrin://app/disc/E/docs/guide.pdf?", Kind::kDiscFile, "disc/E/docs/guide.pdf"},
      {"tobrin://app/disc/E/docs%5Cpage.htm#top", Kind::kDiscFile, "disc/E/docs/page.htm"},
      {"tobrin://app/disc/E/docs\\Page.HTM", Kind::kDiscFile, "disc/E/docs/Page.HTM"},
      {"tobrin://app/disc/E/%E8%AF%BE%E7%A8%8B/a.pdf", Kind::kDiscFile, "disc/E/课程/a.pdf"},
      {"e:/docs\\page.htm", Kind::kDiscFile, "disc/E/docs/page.htm"},
      {"E:\\docs\\guide.pdf", Kind::kDiscFile, "disc/E/docs/guide.pdf"},
      {"file:///E:/docs/guide.pdf", Kind::kDiscFile, "disc/E/docs/guide.pdf"},
      {"file:///e|/docs/guide.pdf", Kind::kDiscFile, "disc/E/docs/guide.pdf"},
      {"file://E:/docs/guide.pdf", Kind::kDiscFile, "disc/E/docs/guide.pdf"},
      // ".." stops at the drive's root, as on Windows.
      {"tobrin://app/disc/E/docs/../../../etc/passwd", Kind::kDiscFile, "disc/E/etc/passwd"},
      {"E:\\..\\..\\guide.pdf", Kind::kDiscFile, "disc/E/guide.pdf"},
      {"tobrin://app/disc/E/", Kind::kNothing, ""},
      {"tobrin://app/disc/E/a%00b", Kind::kNothing, ""},
      {"tobrin://app/disc/e/guide.pdf", Kind::kNothing, ""},
      {"tobrin://app/host.html", Kind::kNothing, ""},
      {"tobrin://app/movie/0/lesson.swf", Kind::kNothing, ""},
      {"file:///etc/passwd", Kind::kNothing, ""},
      {"javascript:alert(1)", Kind::kNothing, ""},
      {"mailto:teacher@example.com", Kind::kNothing, ""},
      {"HTTP://example.com/", Kind::kNothing, ""},
      {"", Kind::kNothing, ""},
  };
  for (const Case& c : cases) {
    LinkedPlace place = flashhost::ReadLink(c.uri);
    EXPECT_EQ(place.kind, c.kind) << c.uri;
    EXPECT_EQ(place.address, c.address) << c.uri;
  }
}

TEST(LinkAddress, ADiscPathIsNamedAsItsAuthorWritesIt) {
  // The "disc/" prefix goes, the letter gains a colon and slashes turn into backslashes.
  EXPECT_EQ(flashhost::DrivePathOf("disc/E/docs/guide.pdf"), "E:\\docs\\guide.pdf");
  EXPECT_EQ(flashhost::DrivePathOf("disc/D/a.htm"), "D:\\a.htm");
}

}  // namespace
