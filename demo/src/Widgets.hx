import flash.display.Sprite;
import flash.events.MouseEvent;
import flash.filters.DropShadowFilter;
import flash.filters.GlowFilter;
import flash.text.TextField;
import flash.text.TextFieldAutoSize;
import flash.text.TextFieldType;
import flash.text.TextFormat;

// The few controls the demo movies are made of: buttons, labels, input fields.
class Widgets {
  public static inline var INK = 0x1F2D3D;
  public static inline var ACCENT = 0x2E7D32;
  // A call that got no reply is shown in this colour, so the accent on the
  // reply line always means an answer.
  public static inline var NO_REPLY = 0x8D6E63;

  // The runtime's start-up pins the stage to the top left; a course page is
  // shown whole and centred, as the player presents movies.
  public static function centreStage() {
    flash.Lib.current.stage.align = cast "";
  }

  public static function label(text:String, size:Int = 18, color:Int = INK, bold:Bool = false,
      font:String = "_sans"):TextField {
    var field = new TextField();
    field.defaultTextFormat = new TextFormat(font, size, color, bold);
    field.autoSize = TextFieldAutoSize.LEFT;
    field.selectable = false;
    field.text = text;
    return field;
  }

  public static function input(initial:String, width:Float):TextField {
    var field = new TextField();
    field.defaultTextFormat = new TextFormat("_typewriter", 16, INK);
    field.type = TextFieldType.INPUT;
    field.border = true;
    field.borderColor = 0x90A4AE;
    field.background = true;
    field.backgroundColor = 0xFFFFFF;
    field.width = width;
    field.height = 26;
    field.text = initial;
    return field;
  }

  public static function button(caption:String, width:Float, onClick:Void->Void):Sprite {
    var button = new Sprite();
    button.graphics.lineStyle(1, 0x1B5E20);
    button.graphics.beginFill(ACCENT);
    button.graphics.drawRoundRect(0, 0, width, 40, 10, 10);
    button.graphics.endFill();
    var text = label(caption, 16, 0xFFFFFF, true);
    text.x = (width - text.width) / 2;
    text.y = (40 - text.height) / 2;
    button.addChild(text);
    button.buttonMode = true;
    button.mouseChildren = false;
    // Raised off the page, and lit while the pointer is on it: a button
    // looks like one without a hover picture of its own.
    var shadow = new DropShadowFilter(3, 60, 0x000000, 0.35, 6, 6);
    var glow = new GlowFilter(0xFFD54F, 0.9, 16, 16, 3);
    button.filters = [shadow];
    button.addEventListener(MouseEvent.ROLL_OVER, function(_) button.filters = [glow, shadow]);
    button.addEventListener(MouseEvent.ROLL_OUT, function(_) button.filters = [shadow]);
    button.addEventListener(MouseEvent.CLICK, function(_) onClick());
    return button;
  }
}
