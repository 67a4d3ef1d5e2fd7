/*
 * Turns the outcome of a movie's call or of a download into text for the call log. Both builders
 * convert their UTF-16 input to UTF-8 and format the elapsed time through Milliseconds. They keep
 * no state and write nothing themselves: the caller gets the string.
 */
#include "player/linux/call_log_lines.h"

#include <cstdio>
#include <exception>

#include "base/text.h"
#include "bridge/call_request.h"

namespace {

std::string Milliseconds(std::chrono::steady_clock::duration elapsed) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f ms",
                std::chrono::duration<double, std::milli>(elapsed).count());
  return text;
}

// The length, in characters, of a call request's arguments element.
std::size_t ArgumentsLength(std::u16string_view request) {
  constexpr std::u16string_view kOpen = u"<arguments>";
  std::size_t start = request.find(kOpen);
  // Searching from the end counts a closing tag inside an argument as part of the arguments.
  std::size_t end = request.rfind(u"</arguments>");
  // The last test keeps the unsigned subtraction below from wrapping when the closing tag comes
  // before the opening one.
  if (start == std::u16string_view::npos || end == std::u16string_view::npos ||
      end < start + kOpen.size()) {
    return 0;
  }
  // With the tags at 0 and 18, 18 - 0 - 11 leaves 7 UTF-16 units.
  return end - start - kOpen.size();
}

}  // namespace

std::string CallLogLine(std::u16string_view request, const std::optional<std::u16string>& reply,
                        std::chrono::steady_clock::duration elapsed,
                        const std::optional<std::string>& failure) {
  std::string line = text::Utf16ToUtf8(ParseCallName(request)) + " (arguments " +
                     std::to_string(ArgumentsLength(request)) + " characters) -> " +
                     (reply ? text::Utf16ToUtf8(*reply) : "no reply") + ", " +
                     Milliseconds(elapsed);
  if (failure) line += ", failed: " + *failure;
  return line;
}

std::string DownloadLogLine(std::u16string_view url, std::u16string_view target,
                            const DownloadOutcome& outcome,
                            std::chrono::steady_clock::duration elapsed) {
  std::string line = text::Utf16ToUtf8(url) + " -> " + text::Utf16ToUtf8(target) + ": ";
  // Cancellation is tested first, so it hides an error that came with it.
  if (outcome.cancelled) {
    line += "cancelled";
  } else if (outcome.error) {
    try {
      // Rethrowing is the way to reach the message of a stored exception.
      std::rethrow_exception(outcome.error);
    } catch (const std::exception& error) {
      line += std::string("broken connection (") + error.what() + ")";
    } catch (...) {
      line += "failed";
    }
  } else {
    line += "code " + std::to_string(outcome.code);
  }
  line += ", " + std::to_string(outcome.bytes) + " bytes, " + Milliseconds(elapsed);
  if (outcome.shown) line += ", progress shown";
  return line;
}
