// A movie with one input text field in the middle of its stage, for typing
// into. It reads "calls.txt" beside itself, whose first line is "url:URL".
// Once it plays it fetches URL?r=ready, when the field is pressed
// URL?r=pressed, and each time F2 is pressed URL?r=TEXT&k=KEYS, with the
// field's text and the number of key presses and releases it heard (F2's
// aside); then it empties the field and counts anew, so that each report
// holds exactly what reached the movie since the last one.
import flash.events.Event;
import flash.events.KeyboardEvent;
import flash.events.MouseEvent;
import flash.net.URLLoader;
import flash.net.URLRequest;
import flash.text.TextField;
import flash.text.TextFieldType;
import flash.text.TextFormat;

class ImeProbe {
  static inline var kReportKey = 113; // F2: no input method takes it
  static var target = "";
  static var keys = 0;
  static var reporters:Array<URLLoader> = [];

  static function main() {
    var field = new TextField();
    field.type = TextFieldType.INPUT;
    field.border = true;
    field.defaultTextFormat = new TextFormat("_sans", 24);
    field.x = 200;
    field.y = 270;
    field.width = 400;
    field.height = 60;
    flash.Lib.current.addChild(field);
    field.addEventListener(MouseEvent.MOUSE_DOWN, function(_) report("pressed"));
    var stage = flash.Lib.current.stage;
    stage.addEventListener(KeyboardEvent.KEY_DOWN, function(event:KeyboardEvent) {
      if (event.keyCode != kReportKey) {
        keys++;
        return;
      }
      report(StringTools.urlEncode(field.text) + "&k=" + keys);
      field.text = "";
      keys = 0;
    });
    stage.addEventListener(KeyboardEvent.KEY_UP, function(event:KeyboardEvent) {
      if (event.keyCode != kReportKey) keys++;
    });

    var here = flash.Lib.current.loaderInfo.url;
    var loader = new URLLoader();
    loader.addEventListener(Event.COMPLETE, function(_) {
      var first = StringTools.trim(Std.string(loader.data).split("\n")[0]);
      target = first.substr(4);
      report("ready");
    });
    loader.load(new URLRequest(here.substr(0, here.lastIndexOf("/") + 1) + "calls.txt"));
  }

  static function report(query:String) {
    var loader = new URLLoader();
    reporters.push(loader); // kept alive, or its request may never go
    loader.load(new URLRequest(target + "?r=" + query));
  }
}
