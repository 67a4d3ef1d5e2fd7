// A heavy 30 fps animation: 300 gradient-filled shapes that move and turn
// every frame. After a second to settle, it counts the frames it gets for
// eight seconds and reports "frameRate:FRAMES:MILLISECONDS".
import flash.display.GradientType;
import flash.display.Shape;
import flash.events.Event;
import flash.external.ExternalInterface;
import flash.geom.Matrix;
import flash.Lib;

class FrameRate {
  static inline var kShapes = 300;
  static inline var kSettleMs = 1000;
  static inline var kCountMs = 8000;

  static function main() {
    var shapes:Array<Shape> = [];
    var speeds:Array<Float> = [];
    var seed = 12345;
    function next():Float {
      seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF;
      return seed / 0x7FFFFFFF;
    }
    for (i in 0...kShapes) {
      var shape = new Shape();
      var size = 30 + next() * 60;
      var box = new Matrix();
      box.createGradientBox(size, size, 0, -size / 2, -size / 2);
      shape.graphics.beginGradientFill(GradientType.RADIAL,
        [Std.int(next() * 0xFFFFFF), Std.int(next() * 0xFFFFFF)], [1, 0.6], [0, 255], box);
      shape.graphics.drawRoundRect(-size / 2, -size / 2, size, size, size / 3);
      shape.graphics.endFill();
      shape.x = next() * 800;
      shape.y = next() * 600;
      shapes.push(shape);
      speeds.push(1 + next() * 4);
      Lib.current.addChild(shape);
    }
    ExternalInterface.call("cTrace:animating");
    var start = Lib.getTimer();
    var counting = false;
    var frames = 0;
    var countStart = 0;
    Lib.current.addEventListener(Event.ENTER_FRAME, function(_) {
      for (i in 0...kShapes) {
        var shape = shapes[i];
        shape.x = (shape.x + speeds[i]) % 800;
        shape.rotation += speeds[i];
      }
      var now = Lib.getTimer();
      if (!counting) {
        if (now - start < kSettleMs) return;
        counting = true;
        countStart = now;
        frames = 0;
        return;
      }
      frames++;
      if (now - countStart >= kCountMs) {
        ExternalInterface.call("frameRate:" + frames + ":" + (now - countStart));
        countStart = now + 1000000000;  // once
      }
    });
  }
}
