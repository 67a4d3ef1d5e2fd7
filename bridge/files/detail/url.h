// Browser-style canonicalisation and splitting of http and https URLs, for
// HTTP clients that do not do it themselves.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "bridge/files/http_transport.h"

// Percent-encodes the characters that may not stand in a URL's path (as UTF-8
// bytes) and resolves its dot segments; what follows '?' or '#' is left
// alone. Then splits scheme, host, port (default 80 or 443) and object ("/"
// when none is written). Nothing for a text without an http or https scheme,
// without a host, or with a port that is not a number from 1 to 65535.
std::optional<HttpTarget> SplitHttpUrl(std::u16string_view url);

// The object with every blank and control character percent-encoded, the query
// and fragment included, so that it cannot end the request line it is sent in
// or start a header of its own.
std::u16string EncodeBlanksAndControls(std::u16string_view object);

// Whether `text` starts with a URL scheme: two or more letters, digits, '+',
// '-' or '.' before its first ':'. This is wider than the schemes URLs may
// have, to take in all that a desktop's URL opener takes for one; a single
// letter before ':' is a drive, not a scheme.
bool HasUrlScheme(std::u16string_view text);
