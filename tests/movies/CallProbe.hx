// A movie that makes the calls a test asks for and reports what it got back.
//
// It reads "calls.txt" beside itself. The first line says where the report
// goes: "call:NAME" reports through the host call "NAME:REPORT", "url:URL"
// fetches URL?r=REPORT, and the body of the answer holds further lines to
// run, so a test can go on step by step. Each further line is a call name;
// the line "!report" reports what was received so far; "withArgs:NAME" calls
// NAME with one argument of every kind; "link:TARGET URL" opens URL in the
// window TARGET, as a link in a movie does (TARGET "-": none given);
// "stageSize" gives the size the movie is shown at, "WIDTHxHEIGHT"; "url" the
// address the movie was given; "loaded:url", "loaded:childAllowsParent" and
// "loaded:param:NAME" the address, the childAllowsParent and the flashvar
// NAME of the movie a "load:" line loaded last; "save:NAME=VALUE" keeps
// VALUE in the SharedObject "progress" and gives "saved", "saved:NAME" gives
// what it keeps under NAME (null: nothing). A report
// is the JSON array of the results since the last one, null where a call
// returned nothing. A report follows the last line, unless that line was "!report".
import flash.events.Event;
import flash.external.ExternalInterface;
import flash.net.URLLoader;
import flash.net.URLRequest;
import haxe.Json;

class CallProbe {
  static var results:Array<Dynamic> = [];
  static var target = "";
  static var reporters:Array<URLLoader> = [];
  static var loaders:Array<flash.display.Loader> = [];

  static function main() {
    var here = flash.Lib.current.loaderInfo.url;
    var folder = here.substr(0, here.lastIndexOf("/") + 1);
    var name = here.substr(here.lastIndexOf("/") + 1);
    // "<movie>.calls.txt" when there is one, so that movies side by side
    // can follow scripts of their own; else "calls.txt".
    var loader = new URLLoader();
    loader.addEventListener(Event.COMPLETE, function(_) run(Std.string(loader.data)));
    loader.addEventListener(flash.events.IOErrorEvent.IO_ERROR, function(_) {
      loader.load(new URLRequest(folder + "calls.txt"));
    });
    loader.load(new URLRequest(folder + name + ".calls.txt"));
  }

  static function run(script:String) {
    var lines = [for (line in script.split("\n")) if (StringTools.trim(line) != "") StringTools.trim(line)];
    target = lines.shift();
    runCalls(lines);
  }

  static function runCalls(lines:Array<String>) {
    var reported = false;
    while (lines.length > 0) {
      var line = lines.shift();
      reported = line == "!report";
      if (StringTools.startsWith(line, "load:")) {
        // Loads a movie by the address as written: "loaded" or "failed",
        // then the calls after it.
        var movie = new flash.display.Loader();
        loaders.push(movie);  // kept alive, or its events may never come
        var done = function(result:String) {
          results.push(result);
          runCalls(lines);
        };
        movie.contentLoaderInfo.addEventListener(Event.COMPLETE, function(_) done("loaded"));
        movie.contentLoaderInfo.addEventListener(flash.events.IOErrorEvent.IO_ERROR,
          function(_) done("failed"));
        movie.load(new URLRequest(line.substr(5)));
        return;
      }
      if (reported) {
        report();
      } else if (line == "stageSize") {
        var stage = flash.Lib.current.stage;
        var mode = stage.scaleMode;
        stage.scaleMode = flash.display.StageScaleMode.NO_SCALE;
        results.push(stage.stageWidth + "x" + stage.stageHeight);
        stage.scaleMode = mode;
      } else if (line == "url") {
        results.push(flash.Lib.current.loaderInfo.url);
      } else if (StringTools.startsWith(line, "loaded:")) {
        var info = loaders[loaders.length - 1].contentLoaderInfo;
        var what = line.substr(7);
        if (what == "url") {
          results.push(info.url);
        } else if (what == "childAllowsParent") {
          results.push(info.childAllowsParent);
        } else if (StringTools.startsWith(what, "param:")) {
          results.push(Reflect.field(info.parameters, what.substr(6)));
        }
      } else if (StringTools.startsWith(line, "save:")) {
        var pair = line.substr(5).split("=");
        var progress = flash.net.SharedObject.getLocal("progress");
        Reflect.setField(progress.data, pair[0], pair[1]);
        progress.flush();
        results.push("saved");
      } else if (StringTools.startsWith(line, "saved:")) {
        var kept = Reflect.field(flash.net.SharedObject.getLocal("progress").data, line.substr(6));
        results.push(kept == null ? null : kept);
      } else if (StringTools.startsWith(line, "link:")) {
        var blank = line.indexOf(" ");
        var window = line.substring(5, blank);
        flash.Lib.getURL(new URLRequest(line.substr(blank + 1)), window == "-" ? null : window);
      } else if (StringTools.startsWith(line, "trace:")) {
        flash.Lib.trace(line.substr(6));
      } else if (StringTools.startsWith(line, "withArgs:")) {
        results.push(ExternalInterface.call(line.substr(9), "s<&", 2.5, true, null, [1, "a"], {k: "v"}));
      } else {
        results.push(ExternalInterface.call(line));
      }
    }
    if (!reported) report();
  }

  static function report() {
    var payload = Json.stringify(results);
    results = [];
    if (StringTools.startsWith(target, "call:")) {
      ExternalInterface.call(target.substr(5) + ":" + payload);
    } else if (StringTools.startsWith(target, "url:")) {
      var loader = new URLLoader();
      reporters.push(loader);  // kept alive until the process ends
      loader.addEventListener(Event.COMPLETE, function(_) {
        var more = [for (line in Std.string(loader.data).split("\n")) if (StringTools.trim(line) != "") StringTools.trim(line)];
        if (more.length > 0) runCalls(more);
      });
      loader.load(new URLRequest(target.substr(4) + "?r=" + StringTools.urlEncode(payload)));
    }
  }
}
