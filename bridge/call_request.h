// Call requests (the XML text a movie's call arrives as) and string replies.
#pragma once

#include <string>
#include <string_view>

// Call name of a request that holds no top-level "invoke" element. It matches
// no command.
inline constexpr std::u16string_view kNoCallName = u"0";

// The call name of a call request: attribute "name" of the first top-level
// element "invoke", with character references decoded and nothing else
// changed. Never fails: a request without such an element gives kNoCallName,
// an "invoke" without "name" the empty text. A NUL code unit ends the request.
std::u16string ParseCallName(std::u16string_view request);

// "<string>" + text + "</string>", the one reply form movies read. The
// characters &, < and > in the text are escaped so the reply stays well-formed.
std::u16string MakeStringReply(std::u16string_view text);
