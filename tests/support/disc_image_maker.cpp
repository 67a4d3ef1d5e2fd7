/*
 * Builds the image by running the TOBRIN_MKISOFS program in a child process and waiting for its
 * exit code.
 */
#include "tests/support/disc_image_maker.h"

#include <sys/wait.h>
#include <unistd.h>

#include <vector>

bool MakeDiscImage(const std::filesystem::path& tree, const std::filesystem::path& image,
                   DiscNames names) {
  std::vector<std::string> args = {TOBRIN_MKISOFS, "-quiet", "-V", "COURSE",
                                   // Names are UTF-8 whatever the test's locale.
                                   "-input-charset", "utf-8"};
  if (names != DiscNames::kPlainIso9660) args.insert(args.end(), {"-J", "-joliet-long"});
  if (names == DiscNames::kJolietAndRockRidge) args.push_back("-R");
  args.insert(args.end(), {"-o", image.string(), tree.string()});
  pid_t child = fork();
  if (child == 0) {
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only if execv fails. _exit skips the exit handlers and buffers copied from the test
    // process.
    _exit(127);
  }
  int status = 0;
  // After a failed fork, waitpid(-1) would wait for any child.
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}
