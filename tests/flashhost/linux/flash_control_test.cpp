// The Flash host with real Ruffle, real movies and the real call bridge: each
// movie reports what its calls returned, seen from the movie's side.
#include "flashhost/linux/flash_control.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "base/text.h"
#include "bridge/call_request.h"
#include "bridge/dispatcher.h"
#include "tests/support/disc_image_maker.h"
#include "tests/support/recording_host.h"

namespace fs = std::filesystem;

namespace {

// Limits how long Play waits. When it runs out, Play returns an empty string.
constexpr guint kTimeoutSeconds = 60;

class FlashControlTest : public ::testing::Test {
 protected:
  // GTK has to be initialised before any widget is made. The checking form returns false when
  // there is no display, where gtk_init would end the whole program.
  static void SetUpTestSuite() { ASSERT_TRUE(gtk_init_check(nullptr, nullptr)); }

  void SetUp() override {
    // mkdtemp writes the folder's final name over the X's, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/tobrin-disc-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    disc = pattern;
  }
  void TearDown() override { fs::remove_all(disc); }

  void AddMovie(const std::string& built, const std::string& name) {
    fs::copy_file(fs::path(TOBRIN_MOVIE_DIR) / built, disc / name);
  }
  // The first line names the call the movie reports with, and the lines after it are the calls it
  // makes, in order. The temporary stream closes at the end of the statement, so the text is on
  // disk before a movie is loaded.
  void WriteCalls(const std::string& text) { std::ofstream(disc / "calls.txt") << text; }

  // Plays the disc's `movie` until a call named `reportName` (a prefix)
  // arrives; returns that call's request text. The movie's other calls are
  // answered with the real dispatcher.
  std::string Play(const std::string& movie, const std::u16string& reportName,
                   const std::function<void(WebKitWebView*)>& then = {}) {
    loop = g_main_loop_new(nullptr, FALSE);
    flashhost::FlashControl control(
        flashhost::HostFilesUnder(TOBRIN_STAGE_DIR), discs,
        {{'E', driveE.empty() ? disc.string() : driveE}},
        [this](std::u16string_view path) -> std::optional<std::string> {
          // Maps a path on the drive to one under the disc folder, or under the added image when
          // driveE is set.
          return ((driveE.empty() ? disc : fs::path(driveE)) / text::Utf16ToUtf8(path)).string();
        },
        [&](std::u16string_view request) -> std::optional<std::u16string> {
          // Recorded before it is answered, and the report is recorded too, so an index into
          // requests is the position of the call, counted from 0.
          requests.emplace_back(request);
          std::u16string name = ParseCallName(request);
          // Only the start is compared because the probe movie puts its results into the call's
          // name: "probeReport:[...]" has to match "probeReport".
          if (name.compare(0, reportName.size(), reportName) == 0) {
            report = text::Utf16ToUtf8(request);
            g_main_loop_quit(loop);
            // The report itself gets no reply. Quitting the loop takes effect once this callback
            // has returned, so the request is still handled to its end.
            return std::nullopt;
          }
          return host.KeepReply(AnswerCall(request, host));
        },
        noLog);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 400, 300);
    gtk_container_add(GTK_CONTAINER(window), control.Widget());
    gtk_widget_show_all(window);
    control.LoadMovie(0, text::Utf8ToUtf16(movie));
    // The callback returns 0, which makes GLib drop the timer after it has fired once.
    guint timeout = g_timeout_add_seconds(
        kTimeoutSeconds, [](gpointer l) { return g_main_loop_quit(static_cast<GMainLoop*>(l)), 0; },
        loop);
    g_main_loop_run(loop);
    // Without a report the loop was ended by the timer, which has already removed itself, and
    // removing it again would make GLib complain. With a report the timer is still pending and
    // must go, since it holds a pointer to the loop that is about to be released.
    if (!report.empty()) g_source_remove(timeout);
    // Runs while the window and its page still exist, so the callback can put questions to the
    // live page. It is skipped after a timeout.
    if (then && !report.empty()) then(WEBKIT_WEB_VIEW(control.Widget()));
    // Destroyed before the control goes out of scope at the end of the function.
    gtk_widget_destroy(window);
    g_main_loop_unref(loop);
    return report;
  }

  fs::path disc;
  // Holds the images a test adds. A test must add its image before Play, which hands this object
  // to the control.
  disc::DiscFiles discs;
  calllog::NullLog noLog;
  std::string driveE;  // drive E:'s folder or image; the disc folder when empty
  RecordingHost host;
  // Set only by Play, and released before it returns.
  GMainLoop* loop = nullptr;
  std::vector<std::u16string> requests;
  std::string report;
};

TEST_F(FlashControlTest, AnAs3MovieGetsTheBridgesReplies) {
  AddMovie("CallProbe.swf", "index.swf");
  // After the first line, the calls are numbered as the checks below use them: getRunPath is 0,
  // the call with the tag in angle brackets is 7, and withArgs is 9.
  WriteCalls(
      "call:probeReport\n"
      "getRunPath\n"
      "setGlobal:unit-3\n"
      "getGlobal:unit\n"
      "getSWFIndexFromName:start\n"
      "getSWFIndexFromName:Start\n"
      "noSuchCall\n"
      "cTrace:x\n"
      "setGlobal:tag-<a & \"b\">\n"
      "getGlobal:tag\n"
      "withArgs:cTrace:y\n");
  std::string got = Play("index.swf", u"probeReport");
  ASSERT_FALSE(got.empty()) << "the movie never reported";
  std::u16string name = ParseCallName(text::Utf8ToUtf16(got));
  // The name carries a JSON array with one entry for each call, in order. Entry 3 is "1" for
  // "start" and entry 4 is "" for "Start", so the lookup minds case. The unknown call, entry 5,
  // gives null, just as setGlobal and cTrace do.
  EXPECT_EQ(text::Utf16ToUtf8(name),
            "probeReport:[\"C:\\\\Book\",null,\"3\",\"1\",\"\",null,null,null,"
            "\"<a & \\\"b\\\">\",null]");
  // The request is built as the Flash runtime builds it.
  EXPECT_EQ(requests.at(0),
            u"<invoke name=\"getRunPath\" returntype=\"xml\"><arguments>"
            u"</arguments></invoke>");
  // The name is an XML attribute, so its angle brackets, ampersand and quotes must arrive escaped.
  // The reply to getGlobal:tag above shows that they are unescaped again on the way back.
  EXPECT_EQ(requests.at(7),
            u"<invoke name=\"setGlobal:tag-&lt;a &amp; &quot;b&quot;&gt;\" "
            u"returntype=\"xml\"><arguments></arguments></invoke>");
  // The "withArgs:" prefix is gone from the name, and the call carries one argument of each kind:
  // string, number, boolean, null, array and object. Array items are properties named by their
  // index.
  EXPECT_EQ(requests.at(9),
            u"<invoke name=\"cTrace:y\" returntype=\"xml\"><arguments>"
            u"<string>s&lt;&amp;</string><number>2.5</number><true/><null/>"
            u"<array><property id=\"0\"><number>1</number></property>"
            u"<property id=\"1\"><string>a</string></property></array>"
            u"<object><property id=\"k\"><string>v</string></property></object>"
            u"</arguments></invoke>");
}

TEST_F(FlashControlTest, TheDemoDiscsFirstCallIsAnswered) {
  fs::copy_file(fs::path(TOBRIN_DEMO_DIR) / "disc" / "index.swf", disc / "index.swf");
  // The awaited report is the menu's own first call, so Play stops there without answering it. The
  // request is answered afterwards by a separate host, whose only recorded reply is then this one.
  ASSERT_FALSE(Play("index.swf", u"getRunPath").empty()) << "the demo menu made no call";
  ASSERT_EQ(requests.size(), 1u);
  RecordingHost answering;
  answering.KeepReply(AnswerCall(requests[0], answering));
  EXPECT_EQ(answering.replies, std::vector<std::u16string>{u"<string>C:\\Book</string>"});
}

// What the host page gets when it asks for `url`: "served" or "refused".
std::string Evaluate(WebKitWebView* view, const std::string& script) {
  // Lives on the stack although the answer arrives later. That works because the loop below does
  // not return until the callback has filled it in.
  struct Result {
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    // Stays in place when the script throws or cannot be run, and differs from both "served" and
    // "refused", so a comparison shows it.
    std::string text = "no answer";
  } result;
  webkit_web_view_evaluate_javascript(
      view, script.c_str(), -1, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* async, gpointer data) {
        auto* r = static_cast<Result*>(data);
        // On failure finish returns null and the text is left alone. The value and the string made
        // from it both belong to the caller, hence the two releases below.
        if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source),
                                                                         async, nullptr)) {
          gchar* text = jsc_value_to_string(value);
          r->text = text;
          g_free(text);
          g_object_unref(value);
        }
        g_main_loop_quit(r->loop);
      },
      &result);
  g_main_loop_run(result.loop);
  g_main_loop_unref(result.loop);
  return result.text;
}

std::string Fetch(WebKitWebView* view, const std::string& url) {
  // The request is synchronous (the false argument), so its outcome can be the script's return
  // value. A blocked request throws, which counts as refused. The address is pasted between single
  // quotes and must not contain one.
  return Evaluate(view, "(function(){try{var x=new XMLHttpRequest();x.open('GET','" + url +
                            "',false);x.send();return x.status==200?'served':'refused';}"
                            "catch(e){return 'refused';}})()");
}

// What the web process reads itself: only the host's own files, never a movie.
std::string ReadHostFile(WebKitWebView* view, const std::string& path) {
  return Evaluate(view, "tobrinHostFile('" + path + "') ? 'served' : 'refused'");
}

TEST_F(FlashControlTest, RefusesPathsOutsideTheServedFolders) {
  AddMovie("CallProbe.swf", "index.swf");
  WriteCalls("call:probeReport\n");
  fs::create_directory(disc / "sub");
  // This file lies beside the disc folder, not in it, so TearDown does not remove it and the test
  // has to. The link inside the disc leads to it, which checks that a link cannot reach out of the
  // folder.
  std::ofstream(disc.string() + "-secret.txt") << "secret";
  fs::create_symlink(disc.string() + "-secret.txt", disc / "sub/link.txt");
  std::map<std::string, std::string> answers;
  std::map<std::string, std::string> reads;
  Play("index.swf", u"probeReport", [&](WebKitWebView* view) {
    for (const char* path :
         {"ruffle/ruffle.js", "host.js", "wqy-microhei-cjk.ttf", "disc/E/index.swf",
          "ruffle/../host.html", "../host/host.js", "/etc/passwd", ""}) {
      reads[path] = ReadHostFile(view, path);
    }
    // The slashes of the climbing paths are written as %2F because the page's own URL parser would
    // resolve a plain "../" before the request was sent. Decoded, the first of them is
    // "../../../etc/passwd".
    for (const char* url : {"tobrin://app/disc/E/calls.txt", "tobrin://app/ruffle/ruffle.js",
                            "tobrin://app/disc/E/..%2F..%2F..%2Fetc%2Fpasswd",
                            "tobrin://app/disc/E/sub/%2E%2E%2F%2E%2E%2Fetc%2Fpasswd",
                            "tobrin://app/disc/E/sub/link.txt", "tobrin://app/disc/F/index.swf",
                            "tobrin://app/movie/0/index.swf", "tobrin://app/disc/C/etc/passwd",
                            "tobrin://app/ruffle/..%2Fhost.html", "tobrin://app/host.js"}) {
      answers[url] = Fetch(view, url);
    }
  });
  fs::remove(disc.string() + "-secret.txt");
  std::map<std::string, std::string> expected = {
      {"tobrin://app/disc/E/calls.txt", "served"},
      {"tobrin://app/ruffle/ruffle.js", "served"},
      {"tobrin://app/host.js", "served"},
      {"tobrin://app/disc/E/..%2F..%2F..%2Fetc%2Fpasswd", "refused"},
      {"tobrin://app/disc/E/sub/%2E%2E%2F%2E%2E%2Fetc%2Fpasswd", "refused"},
      {"tobrin://app/disc/E/sub/link.txt", "refused"},
      {"tobrin://app/disc/F/index.swf", "refused"},
      {"tobrin://app/movie/0/index.swf", "refused"},
      {"tobrin://app/disc/C/etc/passwd", "refused"},
      {"tobrin://app/ruffle/..%2Fhost.html", "refused"},
  };
  // Whole maps are compared, so if Play times out and its callback never runs, the empty map fails
  // here.
  EXPECT_EQ(answers, expected);
  std::map<std::string, std::string> expectedReads = {
      {"ruffle/ruffle.js", "served"},     {"host.js", "served"},
      {"wqy-microhei-cjk.ttf", "served"}, {"disc/E/index.swf", "refused"},
      {"ruffle/../host.html", "refused"}, {"../host/host.js", "refused"},
      {"/etc/passwd", "refused"},         {"", "refused"},
  };
  EXPECT_EQ(reads, expectedReads);
}

TEST_F(FlashControlTest, ServesADiscImagesFilesShortAndLong) {
  AddMovie("CallProbe.swf", "index.swf");
  WriteCalls("call:probeReport\n");
  // Short files are read whole, long ones streamed from the image.
  std::string small(1000, '\0');
  // 3145745 bytes, 17 more than a multiple of the 2048-byte sector usual on discs, so the last
  // sector is only partly filled.
  std::string large(3 * 1024 * 1024 + 17, '\0');
  for (std::string* content : {&small, &large}) {
    // i * 7 alone repeats every 256 bytes. Adding i / 4096 shifts the pattern in each 4096-byte
    // block (byte 0 is 0, byte 4096 is 1), so blocks that are swapped or read twice change the
    // digest.
    for (std::size_t i = 0; i < content->size(); ++i) content->at(i) = char(i * 7 + i / 4096);
  }
  std::ofstream(disc / "small.bin", std::ios::binary) << small;
  std::ofstream(disc / "large.bin", std::ios::binary) << large;
  // Placed beside the folder so that the image does not become part of its own contents. TearDown
  // does not cover it, so it is removed below.
  fs::path image = disc.string() + ".iso";
  ASSERT_TRUE(MakeDiscImage(disc, image));
  driveE = discs.AddImage(image.string()).value_or("");
  // An empty driveE makes Play use the plain folder, and the test would then pass without reading
  // any image.
  ASSERT_FALSE(driveE.empty());
  // Each file's length and the sum of its bytes, as the page received them.
  auto digest = [](const std::string& bytes) {
    std::uint32_t sum = 0;
    // Wraps at 32 bits, as Math.imul and >>>0 do in the page's script, so both sides reach the
    // same number. The bytes 1 and 2 give 1 * 31 + 2 = 33, and the digest "2:33".
    for (unsigned char c : bytes) sum = sum * 31 + c;
    return std::to_string(bytes.size()) + ":" + std::to_string(sum);
  };
  std::map<std::string, std::string> got;
  ASSERT_FALSE(Play("index.swf", u"probeReport", [&](WebKitWebView* view) {
                 for (const char* name : {"small.bin", "large.bin", "missing.bin"}) {
                   // The x-user-defined charset turns each byte into one character whose low eight
                   // bits are that byte, which "& 255" recovers. Decoding as UTF-8 would merge or
                   // replace bytes and change both length and sum.
                   got[name] = Evaluate(
                       view,
                       std::string("(function(){try{var x=new XMLHttpRequest();") +
                           "x.open('GET','tobrin://app/disc/E/" + name +
                           "',false);x.overrideMimeType('text/plain; charset=x-user-defined');"
                           "x.send();if(x.status!=200)return 'refused';var s=0;"
                           "for(var i=0;i<x.responseText.length;i++)"
                           "s=(Math.imul(s,31)+(x.responseText.charCodeAt(i)&255))>>>0;"
                           "return x.responseText.length+':'+s;}catch(e){return 'refused';}})()");
                 }
               }).empty());
  fs::remove(image);
  std::map<std::string, std::string> expected = {
      {"small.bin", digest(small)}, {"large.bin", digest(large)}, {"missing.bin", "refused"}};
  EXPECT_EQ(got, expected);
}

TEST_F(FlashControlTest, AnAvm1MovieGetsTheBridgesReplies) {
  AddMovie("Avm1Probe.swf", "index.swf");
  // Unlike the other probe, this movie sends its result as an argument and not in the call's name,
  // and it needs no calls.txt.
  std::string got = Play("index.swf", u"avm1Report");
  ASSERT_FALSE(got.empty()) << "the movie never reported";
  EXPECT_EQ(got,
            "<invoke name=\"avm1Report\" returntype=\"xml\"><arguments><string>1</string>"
            "</arguments></invoke>");
}

TEST_F(FlashControlTest, AMovieWithoutExtensionPlays) {
  AddMovie("CallProbe.swf", "start");
  WriteCalls("call:probeReport\ngetSWFIndexFromName:start\n");
  std::string got = Play("start", u"probeReport");
  // The file is stored as plain "start", and looking that name up gives "1".
  EXPECT_EQ(text::Utf16ToUtf8(ParseCallName(text::Utf8ToUtf16(got))), "probeReport:[\"1\"]");
}

}  // namespace
