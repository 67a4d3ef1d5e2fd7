// The Linux program when it cannot go on as it did: told to end while a
// message waits for the user. The real program under the test X server, as
// in program_test.cpp.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/linux/program_fixture.h"

namespace {

class RecoveryTest : public ProgramTest {};

// The message box, once it is up.
std::string MessageBox() {
  std::string dialog;
  return Eventually([&] { return !(dialog = FindWindow("tobrin")).empty(); }, kStartTimeout)
             ? dialog
             : "";
}

TEST_F(RecoveryTest, ASignalEndsTheProgramWhileAMessageWaits) {
  // No CD-ROM drive: the message that no disc was found.
  Start("C=fixed:/");
  ASSERT_FALSE(MessageBox().empty());
  kill(pid, SIGTERM);
  // Without a disc chooser after the message.
  ASSERT_TRUE(Exited());
  EXPECT_EQ(exitStatus, 0);
}

}  // namespace
