// A movie that makes the calls a test asks for and reports what it got back.
//
// It reads "calls.txt" beside itself. The first line says where the report
// goes: "call:NAME" reports through the host call "NAME:REPORT", "url:URL"
// fetches URL?r=REPORT. Each further line is a call name; the line "!report"
// reports what was received so far. A report is the JSON array of the
// results, null where a call returned nothing. The last report follows the
// last line.
import flash.events.Event;
import flash.external.ExternalInterface;
import flash.net.URLLoader;
import flash.net.URLRequest;
import haxe.Json;

class CallProbe {
  static var results:Array<Dynamic> = [];
  static var target = "";
  static var reporters:Array<URLLoader> = [];

  static function main() {
    var here = flash.Lib.current.loaderInfo.url;
    var folder = here.substr(0, here.lastIndexOf("/") + 1);
    var loader = new URLLoader();
    loader.addEventListener(Event.COMPLETE, function(_) run(Std.string(loader.data)));
    loader.load(new URLRequest(folder + "calls.txt"));
  }

  static function run(script:String) {
    var lines = [for (line in script.split("\n")) if (StringTools.trim(line) != "") StringTools.trim(line)];
    target = lines.shift();
    for (line in lines) {
      if (line == "!report") {
        report();
      } else {
        results.push(ExternalInterface.call(line));
      }
    }
    report();
  }

  static function report() {
    var payload = Json.stringify(results);
    if (StringTools.startsWith(target, "call:")) {
      ExternalInterface.call(target.substr(5) + ":" + payload);
    } else if (StringTools.startsWith(target, "url:")) {
      var loader = new URLLoader();
      reporters.push(loader);  // kept alive until the process ends
      loader.load(new URLRequest(target.substr(4) + "?r=" + StringTools.urlEncode(payload)));
    }
  }
}
