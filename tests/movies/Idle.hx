// A still lesson page that changes three ways: a mouse press paints its
// mark red, a key paints it green, and the first key sets a timer that, 5 s
// later and every 5 s after, paints it blue, then yellow, with no input.
// Each change is a host call of its own in the call log ("cTrace:pressed",
// "cTrace:key", "cTrace:timer"), made once the mark is painted. The mark
// covers the middle of the window, however the stage is placed in it.
import flash.display.Shape;
import flash.events.KeyboardEvent;
import flash.events.MouseEvent;
import flash.external.ExternalInterface;
import flash.Lib;

class Idle {
  static inline var kTimerMs = 5000;

  static function main() {
    var page = new Shape();
    page.graphics.beginFill(0xF0E6C8);
    page.graphics.drawRect(40, 40, 720, 520);
    page.graphics.endFill();
    Lib.current.addChild(page);
    var mark = new Shape();
    mark.x = 300;
    mark.y = 200;
    Lib.current.addChild(mark);
    function paint(colour:Int) {
      mark.graphics.clear();
      mark.graphics.beginFill(colour);
      mark.graphics.drawRect(0, 0, 400, 200);
      mark.graphics.endFill();
    }
    paint(0x808080);
    var stage = Lib.current.stage;
    stage.addEventListener(MouseEvent.MOUSE_DOWN, function(_) {
      paint(0xC03030);
      ExternalInterface.call("cTrace:pressed");
    });
    var timerSet = false;
    var timerChanges = 0;
    function setTimer() {
      haxe.Timer.delay(function() {
        paint(timerChanges++ % 2 == 0 ? 0x3050C0 : 0xC0A030);
        ExternalInterface.call("cTrace:timer");
        setTimer();
      }, kTimerMs);
    }
    stage.addEventListener(KeyboardEvent.KEY_DOWN, function(_) {
      paint(0x30A030);
      ExternalInterface.call("cTrace:key");
      if (timerSet) return;
      timerSet = true;
      setTimer();
    });
    ExternalInterface.call("cTrace:ready");
  }
}
