// How much memory the web process holds, and when it holds too much: an
// engine that leaks with every movie must not take the machine down in the
// middle of a lesson.
#pragma once

#include <optional>

namespace flashhost {

// The resident memory of this program's web process, in KiB: the largest of
// the WebKitWebProcess processes below this one; nothing when none runs.
std::optional<long> WebProcessResidentKiB();

// The bound a web process's memory may grow to, over what it held once it
// had drawn its first movie.
class MemoryBound {
 public:
  // What a web process may hold: `growth` times what it held after its first
  // movie, or `fixedKiB` whatever it held then when that is given.
  explicit MemoryBound(double growth = kGrowth, std::optional<long> fixedKiB = std::nullopt)
      : m_growth(growth), m_fixedKiB(fixedKiB) {}

  // The bound from the environment: TOBRIN_WEB_MEMORY_BOUND_MIB fixes it
  // (for the tests), else the default growth.
  static MemoryBound FromEnvironment();

  // Whether the web process's first movie is still to be measured.
  bool AwaitsFirstMovie() const { return !m_firstKiB; }
  // A new web process has drawn its first movie, holding `kib`.
  void FirstMovieDrawn(long kib) {
    if (!m_firstKiB) m_firstKiB = kib;
  }
  // The web process is replaced: the next one's first movie sets the bound.
  void NewWebProcess() { m_firstKiB.reset(); }
  // The bound in KiB, once known.
  std::optional<long> BoundKiB() const;
  // Whether a web process holding `kib` has grown past the bound.
  bool Exceeded(long kib) const {
    const std::optional<long> bound = BoundKiB();
    return bound && kib > *bound;
  }

  static constexpr double kGrowth = 1.5;

 private:
  double m_growth;
  std::optional<long> m_fixedKiB;
  std::optional<long> m_firstKiB;
};

}  // namespace flashhost
