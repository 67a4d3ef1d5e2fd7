// The call request a movie's ExternalInterface call becomes, written the way
// the Flash runtime writes it, from what the web page hands over.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace flashhost {

// Deeper arrays and objects are passed as null: a value that contains itself
// must not take the web process down.
inline constexpr int kMaxCallValueDepth = 64;
// Longer arrays are passed as null too: their request would be too long for
// the program to take anyway, and a sparse one would cost the web process an
// element for every hole.
inline constexpr unsigned kMaxCallArrayLength = 1u << 20;

// One argument of a call, as JavaScript held it. The web process nests
// values no deeper than kMaxCallValueDepth.
struct CallValue {
  enum class Kind { kNull, kUndefined, kTrue, kFalse, kNumber, kString, kArray, kObject };

  Kind kind = Kind::kNull;
  // kNumber: the number as JavaScript writes it; kString: the string.
  std::u16string text;
  // kArray (ids "0", "1", ...) and kObject: the properties in order.
  std::vector<std::pair<std::u16string, CallValue>> properties;
};

// <invoke name="NAME" returntype="xml"><arguments>...</arguments></invoke>,
// with the name, strings and property ids XML-escaped. Every code unit is kept,
// NUL included: the request is cut at a NUL where it is read, as on Windows.
std::u16string BuildCallRequest(std::u16string_view name, const std::vector<CallValue>& arguments);

}  // namespace flashhost
