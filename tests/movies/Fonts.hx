// Device text in every font name courseware asks for, as Windows names
// them: a row for each name, from the top-left, unscaled, row i at
// y = 4 + 26 * i, its text black on white from x = 10. Each row draws the
// same line of Chinese and Latin letters, so that rows in one face draw the
// same pixels.
//
// Once the rows are up it reports the width Flash gives the pangram at
// 24 pixels in each name, in the order of kNames:
// "fonts:WIDTH,WIDTH,...", each to a hundredth of a pixel.
import flash.display.Sprite;
import flash.display.StageAlign;
import flash.display.StageScaleMode;
import flash.events.Event;
import flash.external.ExternalInterface;
import flash.text.TextField;
import flash.text.TextFieldAutoSize;
import flash.text.TextFormat;

class Fonts {
  // The same list, in the same order, as tests/app/linux/fonts_test.cpp's.
  static var kNames = [
    "Arial", "Helvetica", "Times New Roman", "Courier New", "_sans", "_serif", "_typewriter",
    "宋体", "SimSun", "新宋体", "NSimSun", "黑体", "SimHei", "微软雅黑", "Microsoft YaHei",
    "楷体", "楷体_GB2312", "KaiTi", "仿宋", "仿宋_GB2312", "FangSong", "No Such Font",
  ];
  static inline var kPangram = "The quick brown fox jumps over the lazy dog";
  static inline var kRowText = "永和九年岁在癸丑 The quick brown fox";

  static function main() {
    var stage = flash.Lib.current.stage;
    stage.scaleMode = StageScaleMode.NO_SCALE;
    stage.align = StageAlign.TOP_LEFT;
    var root = new Sprite();
    flash.Lib.current.addChild(root);

    var widths = [];
    for (i in 0...kNames.length) {
      var row = field(kNames[i], 20, kRowText);
      row.x = 10;
      row.y = 4 + 26 * i;
      root.addChild(row);
      widths.push(Std.string(Math.round(field(kNames[i], 24, kPangram).textWidth * 100) / 100));
    }
    var report:Dynamic = null;
    report = function(_) {
      stage.removeEventListener(Event.ENTER_FRAME, report);
      ExternalInterface.call("fonts:" + widths.join(","));
    };
    stage.addEventListener(Event.ENTER_FRAME, report);
  }

  static function field(font:String, size:Int, text:String):TextField {
    var field = new TextField();
    field.defaultTextFormat = new TextFormat(font, size, 0x000000);
    field.selectable = false;
    field.autoSize = TextFieldAutoSize.LEFT;
    field.text = text;
    return field;
  }
}
