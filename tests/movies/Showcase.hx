// A movie to look at: draws a picture and writes what the host answered to
// its calls, so a screenshot shows both Ruffle playing and the bridge at work.
import flash.display.Sprite;
import flash.external.ExternalInterface;
import flash.text.TextField;
import flash.text.TextFormat;

class Showcase {
  static function main() {
    var stage = flash.Lib.current.stage;
    var canvas = new Sprite();
    var g = canvas.graphics;
    g.beginFill(0x1D4E89);
    g.drawRect(0, 0, 800, 600);
    g.endFill();
    var colours = [0xF4A259, 0x5B8E7D, 0xBC4B51, 0x8CB369, 0xF4E285];
    for (i in 0...5) {
      g.beginFill(colours[i]);
      g.drawCircle(130 + i * 135, 430, 55);
      g.endFill();
    }
    flash.Lib.current.addChild(canvas);

    ExternalInterface.call("setGlobal:unit-3");
    var lines = [
      "Tobrin plays this movie with Ruffle.",
      "getRunPath: " + ExternalInterface.call("getRunPath"),
      "getGlobal:unit: " + ExternalInterface.call("getGlobal:unit"),
      "getSWFIndexFromName:start: " + ExternalInterface.call("getSWFIndexFromName:start"),
    ];
    var text = new TextField();
    text.defaultTextFormat = new TextFormat("_sans", 28, 0xFFFFFF);
    text.width = 760;
    text.height = 300;
    text.x = 30;
    text.y = 40;
    text.multiline = true;
    text.text = lines.join("\n");
    flash.Lib.current.addChild(text);
  }
}
