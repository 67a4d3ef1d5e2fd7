#include "tests/support/linux/sound_server.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr char kSink[] = "tobrin_test";
constexpr int kRate = 44100;                 // samples a second, one channel
constexpr std::size_t kWindow = kRate / 20;  // 50 ms: short enough to place a tone's start
// A tone is heard at a fortieth of full scale or more. The tests' tones
// arrive at an eighth, as ffmpeg makes them; what leaks over from the other
// tones and a codec's noise stay far below.
constexpr double kHeardLevel = 32768.0 / 40;

// Starts a program with the server's folders as its own: it reads and
// writes nothing of the user's, as root or not. Standard output goes to
// `out` when it is set, else with standard error to the folder's log. All
// is made before the fork: the child of a process with threads may only
// call what is safe in a signal handler.
pid_t Spawn(const fs::path& dir, std::vector<std::string> argv, int out = -1) {
  std::vector<std::string> environment = {"XDG_RUNTIME_DIR=" + dir.string(),
                                          "PULSE_RUNTIME_PATH=" + dir.string(),
                                          "PULSE_STATE_PATH=" + (dir / "state").string(),
                                          "XDG_CONFIG_HOME=" + (dir / "config").string()};
  for (char** variable = environ; *variable; ++variable) {
    std::string name(*variable, std::strcspn(*variable, "="));
    if (name != "XDG_RUNTIME_DIR" && name != "PULSE_RUNTIME_PATH" && name != "PULSE_STATE_PATH" &&
        name != "XDG_CONFIG_HOME") {
      environment.push_back(*variable);
    }
  }
  std::vector<char*> words, variables;
  for (auto& word : argv) words.push_back(word.data());
  words.push_back(nullptr);
  for (auto& variable : environment) variables.push_back(variable.data());
  variables.push_back(nullptr);
  int log = open((dir / "log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  pid_t parent = getpid();
  pid_t pid = log >= 0 && null >= 0 ? fork() : -1;
  if (pid == 0) {
    // Ends with the test even when the test is killed: the server would
    // otherwise run on for ever.
    if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent) _exit(127);
    if (dup2(null, STDIN_FILENO) < 0 || dup2(out >= 0 ? out : log, STDOUT_FILENO) < 0 ||
        dup2(log, STDERR_FILENO) < 0) {
      _exit(127);
    }
    execvpe(words[0], words.data(), variables.data());
    _exit(127);
  }
  if (log >= 0) close(log);
  if (null >= 0) close(null);
  return pid;
}

bool Ended(pid_t pid) {
  return waitpid(pid, nullptr, WNOHANG) == pid;
}

bool Succeeded(pid_t pid) {
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

void Stop(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!Ended(pid)) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      break;
    }
    std::this_thread::sleep_for(10ms);
  }
  pid = -1;
}

// The amplitude of `frequency` in a window of samples, by Goertzel's
// algorithm over a Hann window, which keeps the other tones out.
double Amplitude(const std::int16_t* samples, double frequency) {
  const double pi = std::acos(-1.0);
  static const std::vector<double> hann = [&] {
    std::vector<double> window(kWindow);
    for (std::size_t i = 0; i < kWindow; ++i)
      window[i] = 0.5 - 0.5 * std::cos(2 * pi * static_cast<double>(i) / (kWindow - 1));
    return window;
  }();
  const double coefficient = 2 * std::cos(2 * pi * frequency / kRate);
  double previous = 0, beforePrevious = 0;
  for (std::size_t i = 0; i < kWindow; ++i) {
    double next = samples[i] * hann[i] + coefficient * previous - beforePrevious;
    beforePrevious = previous;
    previous = next;
  }
  double power = previous * previous + beforePrevious * beforePrevious -
                 coefficient * previous * beforePrevious;
  // A Hann window sums to half its length.
  return 2 * std::sqrt(power) / (kWindow / 2.0);
}

}  // namespace

SoundServer::SoundServer() {
  char pattern[] = "/tmp/tobrin-sound-XXXXXX";
  if (!mkdtemp(pattern)) {
    m_error = "no folder for the sound server";
    return;
  }
  m_dir = pattern;
  m_server =
      Spawn(m_dir, {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
                    "--use-pid-file=no", "--system=no", "--realtime=no", "--high-priority=no",
                    "--log-target=stderr",
                    "--load=module-native-protocol-unix socket=" + (m_dir / "native").string() +
                        " auth-anonymous=1",
                    std::string("--load=module-null-sink sink_name=") + kSink});
  if (m_server < 0) {
    m_error = "pulseaudio could not be started";
    return;
  }
  // Up once it answers.
  auto deadline = std::chrono::steady_clock::now() + 20s;
  for (;;) {
    if (Ended(m_server)) {
      m_server = -1;
      m_error = "pulseaudio ended";
      break;
    }
    if (Succeeded(Spawn(m_dir, {"pactl", "-s", Address(), "info"}))) break;
    if (std::chrono::steady_clock::now() > deadline) {
      m_error = "pulseaudio did not answer";
      break;
    }
    std::this_thread::sleep_for(50ms);
  }
  if (!m_error.empty()) {
    std::ifstream log(m_dir / "log");
    m_error += ":\n" + std::string(std::istreambuf_iterator<char>(log), {});
    return;
  }
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    m_error = "no pipe for the recording";
    return;
  }
  // Short fragments, so that each sample's time is known to a few
  // hundredths of a second.
  m_recorder =
      Spawn(m_dir,
            {"parec", "-s", Address(), "-d", std::string(kSink) + ".monitor", "--format=s16le",
             "--rate=" + std::to_string(kRate), "--channels=1", "--raw", "--latency-msec=20"},
            pipeFds[1]);
  close(pipeFds[1]);
  m_reader = std::thread(&SoundServer::Record, this, pipeFds[0]);

  // The null sink starts with two seconds rendered ahead, so sound played
  // in that time is heard up to two seconds late. Suspended and resumed
  // once the recording runs, it renders only as far ahead as the recording
  // asks.
  deadline = std::chrono::steady_clock::now() + 20s;
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (!m_error.empty()) return;
      if (!m_samples.empty()) break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_error = "nothing was recorded";
      return;
    }
    std::this_thread::sleep_for(10ms);
  }
  for (const char* suspended : {"1", "0"}) {
    if (!Succeeded(Spawn(m_dir, {"pactl", "-s", Address(), "suspend-sink", kSink, suspended}))) {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_error = "the sink could not be suspended and resumed";
      return;
    }
  }
}

SoundServer::~SoundServer() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = true;
  }
  Stop(m_recorder);
  if (m_reader.joinable()) m_reader.join();
  Stop(m_server);
  if (!m_dir.empty()) {
    std::error_code ignored;
    fs::remove_all(m_dir, ignored);
  }
}

std::string SoundServer::Error() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_error;
}

std::string SoundServer::Address() const {
  return "unix:" + (m_dir / "native").string();
}

void SoundServer::Record(int fd) {
  char buffer[8192];
  std::string odd;  // a sample split between reads
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    auto now = std::chrono::system_clock::now();
    odd.append(buffer, static_cast<std::size_t>(n));
    std::lock_guard<std::mutex> lock(m_mutex);
    std::size_t whole = odd.size() / 2;
    for (std::size_t i = 0; i < whole; ++i) {
      m_samples.push_back(
          static_cast<std::int16_t>(static_cast<unsigned char>(odd[2 * i]) |
                                    static_cast<unsigned char>(odd[2 * i + 1]) << 8));
    }
    odd.erase(0, whole * 2);
    m_arrivals.emplace_back(m_samples.size(), now);
  }
  close(fd);
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_stopping && m_error.empty()) m_error = "the recording ended";
}

std::optional<SoundServer::Tone> SoundServer::Heard(double frequency) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::optional<Tone> tone;
  std::size_t arrival = 0;
  for (std::size_t start = 0; start + kWindow <= m_samples.size(); start += kWindow) {
    if (Amplitude(&m_samples[start], frequency) < kHeardLevel) continue;
    if (tone) {
      tone->seconds += static_cast<double>(kWindow) / kRate;
      continue;
    }
    // The last sample of a read came just before it returned.
    while (m_arrivals[arrival].first <= start) ++arrival;
    auto before = std::chrono::duration<double>(
        static_cast<double>(m_arrivals[arrival].first - start) / kRate);
    tone = Tone{m_arrivals[arrival].second -
                    std::chrono::duration_cast<std::chrono::system_clock::duration>(before),
                static_cast<double>(kWindow) / kRate};
  }
  return tone;
}
