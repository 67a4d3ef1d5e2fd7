// A heavy 30 fps animation: 300 gradient-filled shapes that move and turn
// every frame. After a second to settle, it counts the frames it gets for
// eight seconds and reports "frameRate:FRAMES:MILLISECONDS".
// Built with -D late_count, it settles for twelve seconds before it counts.
// Built with -D swing, it is heavier (1000 shapes), one shape is drawn in
// the multiply blend mode, which only Ruffle's wgpu renderer draws, and
// twelve seconds in it turns light (ten shapes, no blend mode) and reports
// "light".
import flash.display.BlendMode;
import flash.display.GradientType;
import flash.display.Shape;
import flash.events.Event;
import flash.external.ExternalInterface;
import flash.geom.Matrix;
import flash.Lib;

class FrameRate {
  static inline var kShapes = #if swing 1000 #else 300 #end;
  static inline var kSettleMs = #if late_count 12000 #else 1000 #end;
  static inline var kCountMs = 8000;
  static inline var kLightAfterMs = 12000;
  static inline var kLightShapes = 10;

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
    #if swing
    shapes[0].blendMode = BlendMode.MULTIPLY;
    #end
    ExternalInterface.call("cTrace:animating");
    var start = Lib.getTimer();
    var counting = false;
    var frames = 0;
    var countStart = 0;
    var moving = kShapes;
    Lib.current.addEventListener(Event.ENTER_FRAME, function(_) {
      #if swing
      if (moving == kShapes && Lib.getTimer() - start >= kLightAfterMs) {
        moving = kLightShapes;
        for (i in kLightShapes...kShapes) Lib.current.removeChild(shapes[i]);
        shapes[0].blendMode = BlendMode.NORMAL;
        ExternalInterface.call("light:" + moving);
      }
      #end
      for (i in 0...moving) {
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
