// A load movie: 10,000 rounds of every kind of host call, each reply checked
// here against what the host must answer, then 10 loads of the movie by
// "gotoSWF1" that carry the counts across in the host's store.
//
// A round stores a value and reads it back, reads a key never stored, asks
// the playlist number of "start" and of a name not in the playlist, asks the
// run path, makes an unknown call, and moves through the playlist without
// leaving the movie: "gotoSWF2" puts the position past the one-entry
// playlist, so the skip it queues and the "skipSWF" after it load nothing.
//
// The first movie makes the 10,000 rounds and, every 1,000 rounds, reports
// its counts as JSON to URL?r=REPORT and waits for the answer, so the test
// can sample memory while the movie is still. It then leaves its counts in
// the store and calls "gotoSWF1", which loads the playlist's "start" (this
// movie again); each movie so loaded reads the counts back, makes 100 more
// rounds, reports and loads the next, until 11 movies have played. The
// answer's lines, if any, are calls to make first ("flashClose" after the
// last report).
//
// The first movie finds no counts in the store and reads the report URL
// from "load.txt" beside itself.
import flash.events.Event;
import flash.external.ExternalInterface;
import flash.Lib;
import flash.net.URLLoader;
import flash.net.URLRequest;
import haxe.Json;

class CallLoad {
  static inline var kRounds = 10000;  // in the first movie
  static inline var kCheckpoint = 1000;
  static inline var kRoundsPerLoadedMovie = 100;
  static inline var kMovies = 11;
  static inline var kKeys = 100;  // the store stays small: memory must not grow

  static var reportUrl = "";
  static var runPath:String = null;  // the first reply to "getRunPath"
  static var round = 0;
  static var calls = 0;
  static var wrong = 0;
  static var movie = 0;  // this movie's number, from 1
  static var firstWrong = "";
  static var loader:URLLoader;

  static function main() {
    var stored:Dynamic = ExternalInterface.call("getGlobal:load.report");
    if (stored == null) {
      var here = Lib.current.loaderInfo.url;
      var config = new URLLoader();
      config.addEventListener(Event.COMPLETE, function(_) {
        reportUrl = StringTools.trim(Std.string(config.data));
        ExternalInterface.call("setGlobal:load.report-" + reportUrl);
        movie = 1;
        runRounds();
      });
      config.load(new URLRequest(here.substr(0, here.lastIndexOf("/") + 1) + "load.txt"));
      return;
    }
    reportUrl = Std.string(stored);
    round = Std.parseInt(Std.string(ExternalInterface.call("getGlobal:load.round")));
    calls = Std.parseInt(Std.string(ExternalInterface.call("getGlobal:load.calls")));
    wrong = Std.parseInt(Std.string(ExternalInterface.call("getGlobal:load.wrong")));
    movie = Std.parseInt(Std.string(ExternalInterface.call("getGlobal:load.movie"))) + 1;
    runPath = Std.string(ExternalInterface.call("getGlobal:load.runPath"));
    firstWrong = Std.string(ExternalInterface.call("getGlobal:load.firstWrong"));
    runRounds();
  }

  // Makes one call; `want` null means the call must get no reply.
  static function check(name:String, want:String) {
    var got:Dynamic = ExternalInterface.call(name);
    ++calls;
    var right = want == null ? got == null : got != null && Std.string(got) == want;
    if (!right) {
      if (wrong == 0) firstWrong = name + " => " + Std.string(got) + " (want " + want + ")";
      ++wrong;
    }
  }

  static function runRounds() {
    var start = Lib.getTimer();
    var end = round + (movie == 1 ? kCheckpoint : kRoundsPerLoadedMovie);
    while (round < end) {
      var key = "k" + (round % kKeys);
      check("setGlobal:" + key + "-v-" + round, null);
      check("getGlobal:" + key, "v-" + round);  // only the first "-" splits
      check("getGlobal:never.stored", null);
      check("getSWFIndexFromName:start", "1");
      check("getSWFIndexFromName:elsewhere", "");
      if (runPath == null) {
        var got:Dynamic = ExternalInterface.call("getRunPath");
        ++calls;
        runPath = got == null ? "" : Std.string(got);
      } else {
        check("getRunPath", runPath);
      }
      check("noSuchCall:" + round, null);
      check("gotoSWF2", null);
      check("skipSWF", null);
      ++round;
    }
    report(Lib.getTimer() - start);
  }

  static function report(ms:Int) {
    var payload = Json.stringify({
      round: round,
      calls: calls,
      wrong: wrong,
      movie: movie,
      ms: ms,
      runPath: runPath,
      firstWrong: firstWrong
    });
    loader = new URLLoader();
    loader.addEventListener(Event.COMPLETE, function(_) {
      for (line in Std.string(loader.data).split("\n")) {
        if (StringTools.trim(line) != "") ExternalInterface.call(StringTools.trim(line));
      }
      if (movie == 1 && round < kRounds) {
        runRounds();
      } else if (movie < kMovies) {
        loadNext();
      }
    });
    loader.load(new URLRequest(reportUrl + "?r=" + StringTools.urlEncode(payload)));
  }

  // Hands the counts to the next movie, loads it and makes no further call:
  // one more "gotoSWF2" would keep "start" from loading.
  static function loadNext() {
    ExternalInterface.call("setGlobal:load.round-" + round);
    ExternalInterface.call("setGlobal:load.calls-" + calls);
    ExternalInterface.call("setGlobal:load.wrong-" + wrong);
    ExternalInterface.call("setGlobal:load.movie-" + movie);
    ExternalInterface.call("setGlobal:load.runPath-" + runPath);
    ExternalInterface.call("setGlobal:load.firstWrong-" + firstWrong);
    ExternalInterface.call("gotoSWF1");
  }
}
