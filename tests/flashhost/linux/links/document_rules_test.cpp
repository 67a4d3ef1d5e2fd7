#include "flashhost/linux/links/detail/document_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The types are GIO's, from the machine's shared MIME database, as the
// program meets them.
TEST(DocumentRules, DocumentsOpenAndProgramsNever) {
  struct Case {
    const char* name;
    const char* type;
    const char* sniffed;
    bool executable;
    bool opens;
  } cases[] = {
      {"guide.pdf", "application/pdf", "application/pdf", false, true},
      {"page.htm", "text/html", "text/html", false, true},
      {"notes.txt", "text/plain", "text/plain", false, true},
      {"worksheet.docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
       "", false, true},
      {"table.xls", "application/vnd.ms-excel", "", false, true},
      {"slides.odp", "application/vnd.oasis.opendocument.presentation", "", false, true},
      {"cover.PNG", "image/png", "image/png", false, true},
      {"intro.mp4", "video/mp4", "", false, true},
      {"song.mp3", "audio/mpeg", "", false, true},
      // Programs and launchers, by their name, their bytes or their permission.
      {"setup.exe", "application/x-ms-dos-executable", "", false, false},
      {"SETUP.EXE", "application/octet-stream", "", false, false},
      {"run.bat", "text/plain", "text/plain", false, false},
      {"start.desktop", "application/x-desktop", "", false, false},
      {"install.sh", "application/x-shellscript", "", false, false},
      {"tool.AppImage", "application/vnd.appimage", "", false, false},
      {"game.jar", "application/x-java-archive", "", false, false},
      {"guide.pdf", "application/pdf", "application/x-executable", false, false},
      {"readme", "text/plain", "application/x-shellscript", false, false},
      {"guide.pdf", "application/pdf", "application/pdf", true, false},
      // Not a kind of document a course hands out.
      {"data.bin2", "application/octet-stream", "", false, false},
      {"archive.zip", "application/zip", "", false, false},
      {"lesson.swf", "application/vnd.adobe.flash.movie", "", false, false},
  };
  for (const Case& c : cases) {
    std::string why = flashhost::WhyNotADocument(c.name, c.type, c.sniffed, c.executable);
    EXPECT_EQ(why.empty(), c.opens) << c.name << " " << c.type << ": " << why;
  }
}

}  // namespace

// Before its bytes are read, a file is refused only when its name says it is
// a program: a name that tells nothing waits for the bytes.
TEST(DocumentRules, ANameAloneRefusesOnlyPrograms) {
  EXPECT_NE(flashhost::WhyAProgram("setup.exe", "application/x-ms-dos-executable", "", false), "");
  EXPECT_NE(flashhost::WhyAProgram("install.sh", "application/x-shellscript", "", false), "");
  EXPECT_EQ(flashhost::WhyAProgram("GUIDE", "application/octet-stream", "", false), "");
  EXPECT_EQ(flashhost::WhyAProgram("guide.pdf", "application/pdf", "", false), "");
}
