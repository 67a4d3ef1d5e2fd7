// Browser-style canonicalisation and splitting of http and https URLs, for
// HTTP clients that do not do it themselves.
#pragma once

#include <optional>
#include <string_view>

#include "bridge/http_transport.h"

// Percent-encodes the characters that may not stand in a URL's path (as UTF-8
// bytes) and resolves its dot segments; what follows '?' or '#' is left
// alone. Then splits scheme, host, port (default 80 or 443) and object ("/"
// when none is written). Nothing for a text without an http or https scheme,
// without a host, or with a port that is not a number from 1 to 65535.
std::optional<HttpTarget> SplitHttpUrl(std::u16string_view url);
