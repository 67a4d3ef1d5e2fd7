// What a link a movie opens names, read from the address the web view is
// asked to go to: a web address, a file on a disc (as the page writes it,
// or as a movie made for Windows does: "E:\docs\guide.pdf",
// "file:///E:/docs/guide.pdf"), or nothing the desktop should open.
#pragma once

#include <string>
#include <string_view>

namespace flashhost {

struct LinkedPlace {
  enum class Kind { kWeb, kDiscFile, kNothing };
  Kind kind = Kind::kNothing;
  // kWeb: the web address. kDiscFile: the served path of the file,
  // "disc/E/docs/guide.pdf", its names as the movie wrote them.
  std::string address;
};

LinkedPlace ReadLink(std::string_view uri);

// A served disc path as the course's author would write it: "E:\docs\guide.pdf".
std::string DrivePathOf(std::string_view discPath);

}  // namespace flashhost
