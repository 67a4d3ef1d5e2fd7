// A movie that opens a disc's links as a course does, one for each click on
// its stage, by navigateToURL.
//
// It reads "links.txt" beside itself: the first line is the URL its reports
// go to (as URL?r=REPORT), each further line the links of one click, each
// "TARGET ADDRESS" (TARGET "-": none given), several separated by " | ",
// all asked for in that click's frame. It reports "ready" once it has the
// list and "opened N" after the N-th click's links.
import flash.display.Sprite;
import flash.events.Event;
import flash.events.MouseEvent;
import flash.net.URLLoader;
import flash.net.URLRequest;

class Links {
  static var keep:Array<Dynamic> = [];  // loaders kept alive, or their events may never come
  static var reportUrl:String;

  static function main() {
    var stage = new Sprite();
    stage.graphics.beginFill(0x3050E0);
    stage.graphics.drawRect(0, 0, 800, 600);
    stage.graphics.endFill();
    flash.Lib.current.addChild(stage);
    var here = flash.Lib.current.loaderInfo.url;
    var list = new URLLoader();
    keep.push(list);
    list.addEventListener(Event.COMPLETE, function(_) {
      var lines = [for (line in Std.string(list.data).split("\n")) if (StringTools.trim(line) != "") StringTools.trim(line)];
      reportUrl = lines.shift();
      var opened = 0;
      stage.addEventListener(MouseEvent.CLICK, function(_) {
        if (opened >= lines.length) return;
        for (link in lines[opened++].split(" | ")) {
          var blank = link.indexOf(" ");
          var target = link.substring(0, blank);
          flash.Lib.getURL(new URLRequest(link.substr(blank + 1)), target == "-" ? null : target);
        }
        report("opened " + opened);
      });
      report("ready");
    });
    list.load(new URLRequest(here.substr(0, here.lastIndexOf("/") + 1) + "links.txt"));
  }

  static function report(text:String) {
    var loader = new URLLoader();
    keep.push(loader);
    loader.load(new URLRequest(reportUrl + "?r=" + StringTools.urlEncode(text)));
  }
}
