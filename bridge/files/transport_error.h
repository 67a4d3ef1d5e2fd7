// A network failure that stops a download: not a result code but an error the
// user is told about.
#pragma once

#include <stdexcept>
#include <string>

class TransportError : public std::runtime_error {
 public:
  // `description` is the system's own text for the failure, in UTF-8.
  explicit TransportError(const std::string& description) : std::runtime_error(description) {}
};
