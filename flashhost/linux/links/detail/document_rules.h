// Which files on a disc a link may hand to the desktop: the documents a
// course gives its users (PDF, office documents, text, web pages, pictures,
// sound, video), never a program or a launcher, whatever its name says.
#pragma once

#include <string>
#include <string_view>

namespace flashhost {

// A content type as the desktop names it to the user ("PDF document"); the
// type itself when it has no name.
std::string DescribedType(const std::string& type);

// Why the file `name` is a program or a launcher, in plain words; "" when
// nothing says so. `type` is the content type GIO makes of its name and
// first bytes, `sniffed` of its bytes alone ("" before they are read);
// `executable` whether the file may be run where it lies.
std::string WhyAProgram(std::string_view name, const std::string& type, const std::string& sniffed,
                        bool executable);

// Why the file is not handed to the desktop, in plain words: a program, or
// no kind of document; "" when it may be.
std::string WhyNotADocument(std::string_view name, const std::string& type,
                            const std::string& sniffed, bool executable);

}  // namespace flashhost
