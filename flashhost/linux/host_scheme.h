// Names the host page, the web process extension and the program agree on.
#pragma once

namespace flashhost {

// Everything the web view loads comes through this scheme, from one origin:
//   tobrin://app/<file>                the host page's own files
//   tobrin://app/ruffle/<file>         Ruffle's files
//   tobrin://app/movie/<n>/<file>      below the folder of the n-th movie root
inline constexpr char kScheme[] = "tobrin";
inline constexpr char kHostOrigin[] = "tobrin://app/";
inline constexpr char kHostPage[] = "tobrin://app/host.html";
inline constexpr char kRufflePrefix[] = "ruffle/";
inline constexpr char kMoviePrefix[] = "movie/";

// The function the web process extension gives the host page.
inline constexpr char kCallFunctionName[] = "tobrinCall";

}  // namespace flashhost
