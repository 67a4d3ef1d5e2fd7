// The error a skip command raises for a playlist position below 0.
#pragma once

#include <stdexcept>
#include <string_view>

// What the user is told; the window layer shows it with a stop icon.
inline constexpr std::u16string_view kInvalidArgumentMessage = u"遇到不适当的参数。";

class InvalidArgumentError : public std::runtime_error {
 public:
  // what() is kInvalidArgumentMessage in UTF-8, like every error the window
  // layer reports.
  InvalidArgumentError();
};
