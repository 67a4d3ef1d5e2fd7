// The baseline of a movie call's round trip between the web process and the
// program: one small request over a Unix socket to a process that answers it
// from its GLib main loop, as the program does, and the reply back; nothing
// built, parsed or dispatched. Prints the median of five batches, in
// milliseconds per round trip.
//
// Usage: process_hop_bench [ROUND_TRIPS]
#include <glib-unix.h>
#include <glib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::size_t kRequestBytes = 96;  // a typical call request
constexpr std::size_t kReplyBytes = 32;    // a typical reply
constexpr int kBatches = 5;

bool Exactly(bool reading, int fd, char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = reading ? read(fd, data + done, size - done) : write(fd, data + done, size - done);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The program's side: answers each request from the main loop.
int Answer(int fd) {
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  struct Side {
    int fd;
    GMainLoop* loop;
  } side{fd, loop};
  g_unix_fd_add(
      fd, G_IO_IN,
      [](gint, GIOCondition, gpointer data) -> gboolean {
        auto* s = static_cast<Side*>(data);
        char request[kRequestBytes];
        char reply[kReplyBytes] = {};
        if (!Exactly(true, s->fd, request, sizeof request) ||
            !Exactly(false, s->fd, reply, sizeof reply)) {
          g_main_loop_quit(s->loop);
          return G_SOURCE_REMOVE;
        }
        return G_SOURCE_CONTINUE;
      },
      &side);
  g_main_loop_run(loop);
  g_main_loop_unref(loop);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int roundTrips = argc > 1 ? std::atoi(argv[1]) : 20000;
  int fds[2];
  if (roundTrips <= 0 || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return 2;
  pid_t answerer = fork();
  if (answerer == 0) {
    close(fds[0]);
    _exit(Answer(fds[1]));
  }
  close(fds[1]);
  std::vector<double> batches;
  char request[kRequestBytes] = {};
  char reply[kReplyBytes];
  for (int batch = 0; batch < kBatches; ++batch) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < roundTrips; ++i) {
      if (!Exactly(false, fds[0], request, sizeof request) ||
          !Exactly(true, fds[0], reply, sizeof reply)) {
        return 1;
      }
    }
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    batches.push_back(took.count() / roundTrips);
  }
  close(fds[0]);
  waitpid(answerer, nullptr, 0);
  std::sort(batches.begin(), batches.end());
  std::printf("%.4f\n", batches[kBatches / 2]);
  return 0;
}
