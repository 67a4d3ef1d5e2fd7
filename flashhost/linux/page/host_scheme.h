// Names the host page, the web process extension and the program agree on.
// host.js names the same at its top; a test holds the two to each other.
#pragma once

namespace flashhost {

// Everything the web view loads comes through this scheme, from one origin:
//   tobrin://app/<file>                the host page's own files
//   tobrin://app/ruffle/<file>         Ruffle's files
//   tobrin://app/disc/<LETTER>/<file>  below the root of a CD-ROM drive
//   tobrin://app/movie/<n>/<name>      the n-th movie played from elsewhere
inline constexpr char kScheme[] = "tobrin";
inline constexpr char kHostOrigin[] = "tobrin://app/";
inline constexpr char kHostPage[] = "tobrin://app/host.html";
inline constexpr char kRufflePrefix[] = "ruffle/";
inline constexpr char kMoviePrefix[] = "movie/";
inline constexpr char kDiscPrefix[] = "disc/";
// Where the page asks for its first movie: tobrin://app/first-movie.
inline constexpr char kFirstMovieFile[] = "first-movie";

// The device fonts the host page hands Ruffle, files beside the page, which
// the build makes (page/CMakeLists.txt) and the program finds at start.
inline constexpr const char* kDeviceFontFiles[] = {
    "wqy-microhei-cjk.ttf", "liberation-sans.ttc", "liberation-serif.ttf",
    "liberation-mono.ttf",  "arphic-song.ttc",     "arphic-kai.ttf",
};

// The functions the web process extension gives the host page.
inline constexpr char kCallFunctionName[] = "tobrinCall";
inline constexpr char kHostFileFunctionName[] = "tobrinHostFile";
inline constexpr char kConsoleFunctionName[] = "tobrinConsole";

// The levels of the lines the page hands the program through
// tobrinConsole: its console's own methods, then the page's word that
// Ruffle's module trapped (with the error), its note for the user (said
// whatever the log), a line the movie traced (from Ruffle's trace observer)
// and its word that a movie's first frame has been drawn, with the stage's
// colour ("#rrggbb", or nothing when Ruffle gave none).
inline constexpr char kLogLevel = 'l';
inline constexpr char kInfoLevel = 'i';
inline constexpr char kWarningLevel = 'w';
inline constexpr char kErrorLevel = 'e';
inline constexpr char kDebugLevel = 'd';
inline constexpr char kTrapLevel = 'x';
inline constexpr char kNoteLevel = 'n';
inline constexpr char kTraceLevel = 't';
inline constexpr char kFirstFrameLevel = 'f';

// The program's message to the page that replaces the movie: its address,
// a string. The extension runs tobrinHost.load(address) in the page.
inline constexpr char kLoadMessageName[] = "tobrin-load";

// What the program hands the extension: the call socket's path, the host
// page's folder and Ruffle's folder.
inline constexpr char kExtensionDataType[] = "(sss)";

}  // namespace flashhost
