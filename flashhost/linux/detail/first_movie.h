// The page's first movie, handed over one way: the page asks for it as soon
// as its script runs (tobrin://app/first-movie), and the program answers
// once it knows the movie, so that Ruffle starts with the page rather than
// after it has loaded. A later movie goes by the load message, which the
// page takes once it has its answer.
#pragma once

#include <webkit2/webkit2.h>

#include <optional>
#include <string>

namespace flashhost {

class FirstMovie {
 public:
  FirstMovie() = default;
  ~FirstMovie() { NewPage(); }
  FirstMovie(const FirstMovie&) = delete;
  FirstMovie& operator=(const FirstMovie&) = delete;

  // The page asks: answered at once with `movie`, the movie it is to play,
  // or, when none is known yet, by Answer.
  void Asked(WebKitURISchemeRequest* request, const std::optional<std::string>& movie);
  // The page is to play the movie at `url`: the waiting question is answered.
  void Answer(const std::string& url);
  // Whether the page has had its answer, and so takes the load message.
  bool Answered() const { return m_answered; }
  // The page is asked for anew: the old page's question goes unanswered.
  void NewPage();

 private:
  WebKitURISchemeRequest* m_waiting = nullptr;  // the page's question, until answered
  bool m_answered = false;
};

}  // namespace flashhost
