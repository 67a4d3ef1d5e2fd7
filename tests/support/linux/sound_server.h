// A private PulseAudio for a test, with one null sink whose monitor is
// recorded from the start: the program plays into it, and the test listens
// to the recording for the tones its movies play. Nothing reaches the
// machine's own sound server, and tests running side by side do not hear
// each other.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class SoundServer {
 public:
  // Starts the server and the recording; Error() tells whether they run.
  SoundServer();
  ~SoundServer();
  SoundServer(const SoundServer&) = delete;
  SoundServer& operator=(const SoundServer&) = delete;

  // Empty while the server and the recording run, else what went wrong.
  std::string Error() const;
  // For PULSE_SERVER of the program under test.
  std::string Address() const;

  struct Tone {
    std::chrono::system_clock::time_point from;  // when it was first heard
    double seconds;                              // how long it was heard in all
  };
  // A tone of `frequency` Hz in the recording so far, if there is one.
  std::optional<Tone> Heard(double frequency) const;

 private:
  void Record(int fd);

  std::filesystem::path m_dir;
  pid_t m_server = -1;
  pid_t m_recorder = -1;
  std::thread m_reader;
  mutable std::mutex m_mutex;
  std::string m_error;
  bool m_stopping = false;
  std::vector<std::int16_t> m_samples;
  // After each read: how many samples had come, and when.
  std::vector<std::pair<std::size_t, std::chrono::system_clock::time_point>> m_arrivals;
};
