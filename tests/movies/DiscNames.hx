// A movie that reads a disc's files by the names and paths a movie made on
// Windows uses, and reports what each read gave.
//
// It reads "names.txt" beside itself: the first line is the URL the report
// goes to (as URL?r=REPORT), each further line an address to read. An
// address that starts with "run:" is the rest after the run path, as a movie
// builds it from "getRunPath". One ending in ".swf" is loaded as a movie and
// gives "movie:" and the address the loaded movie has, from its drive's
// folder on (Flash's "file:///E|/" left off); any other gives the file's
// text, trimmed. A read that fails gives "failed". The report is the JSON
// array of the results, in the order of the lines.
import flash.display.Loader;
import flash.events.Event;
import flash.events.IOErrorEvent;
import flash.external.ExternalInterface;
import flash.net.URLLoader;
import flash.net.URLRequest;
import haxe.Json;

class DiscNames {
  static var results:Array<String> = [];
  static var keep:Array<Dynamic> = [];  // loaders kept alive, or their events may never come

  static function main() {
    var here = flash.Lib.current.loaderInfo.url;
    var list = new URLLoader();
    keep.push(list);
    list.addEventListener(Event.COMPLETE, function(_) {
      var lines = [for (line in Std.string(list.data).split("\n")) if (StringTools.trim(line) != "") StringTools.trim(line)];
      var reportUrl = lines.shift();
      readNext(lines, reportUrl);
    });
    // A movie loaded from a folder without the list does nothing.
    list.addEventListener(IOErrorEvent.IO_ERROR, function(_) {});
    list.load(new URLRequest(here.substr(0, here.lastIndexOf("/") + 1) + "names.txt"));
  }

  static function readNext(lines:Array<String>, reportUrl:String) {
    if (lines.length == 0) {
      var report = new URLLoader();
      keep.push(report);
      report.load(new URLRequest(reportUrl + "?r=" + StringTools.urlEncode(Json.stringify(results))));
      return;
    }
    var address = lines.shift();
    if (StringTools.startsWith(address, "run:")) {
      address = Std.string(ExternalInterface.call("getRunPath")) + address.substr(4);
    }
    var done = function(result:String) {
      results.push(result);
      readNext(lines, reportUrl);
    };
    if (StringTools.endsWith(address.toLowerCase(), ".swf")) {
      var movie = new Loader();
      keep.push(movie);
      movie.contentLoaderInfo.addEventListener(Event.COMPLETE, function(_) {
        var url = movie.contentLoaderInfo.url;
        var drive = "file:///E|/";
        done("movie:" + (StringTools.startsWith(url, drive) ? url.substr(drive.length) : url));
      });
      movie.contentLoaderInfo.addEventListener(IOErrorEvent.IO_ERROR, function(_) done("failed"));
      movie.load(new URLRequest(address));
    } else {
      var file = new URLLoader();
      keep.push(file);
      file.addEventListener(Event.COMPLETE, function(_) done(StringTools.trim(Std.string(file.data))));
      file.addEventListener(IOErrorEvent.IO_ERROR, function(_) done("failed"));
      file.load(new URLRequest(address));
    }
  }
}
