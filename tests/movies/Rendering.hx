// A movie of what courseware draws: a grid of cells, each drawing one feature
// so that a pixel of it has a known colour only when the feature is drawn as
// the Flash runtime draws it. Unscaled, from the top-left, so a movie pixel
// is a screen pixel from the window's top-left. Cell (row, column) starts at
// (20 + 150 * column, 20 + 150 * row) and is 100 pixels square; its shapes
// are solid and lie on whole pixels, so that no edge the test probes near is
// anti-aliased.
//
// A frame after the grid is on stage, the movie copies a shape and the
// whole stage with BitmapData.draw, shows both copies and a cyan square in
// the cell below the first, reads back pixels of the copies and reports them:
// "rendered:shape=RRGGBB;stage=RRGGBB;shadow=RRGGBB", the stage's of the drop
// shadow's square and of its shadow, which the copy has only if it has filters.
import flash.display.BitmapData;
import flash.display.Bitmap;
import flash.display.BlendMode;
import flash.display.DisplayObject;
import flash.display.Shape;
import flash.display.Sprite;
import flash.display.StageAlign;
import flash.display.StageScaleMode;
import flash.events.Event;
import flash.external.ExternalInterface;
import flash.filters.BevelFilter;
import flash.filters.BlurFilter;
import flash.filters.ColorMatrixFilter;
import flash.filters.DropShadowFilter;
import flash.filters.GlowFilter;
import flash.geom.Point;
import flash.geom.Rectangle;
import flash.text.TextField;
import flash.text.TextFormat;

class Rendering {
  static var root:Sprite;

  static function main() {
    var stage = flash.Lib.current.stage;
    stage.scaleMode = StageScaleMode.NO_SCALE;
    stage.align = StageAlign.TOP_LEFT;
    root = new Sprite();
    flash.Lib.current.addChild(root);

    // Filters. The shadow falls 30 pixels right of its square, clear of it.
    var shadowed = box(0x0000FF, 10, 30, 40, 40);
    shadowed.filters = [new DropShadowFilter(30, 0, 0xFF0000, 1, 4, 4, 1, 1)];
    cell(0, 0, "drop shadow", [shadowed]);
    // So strong that 4 pixels out the glow is opaque.
    var glowing = box(0x0000FF, 30, 30, 40, 40);
    glowing.filters = [new GlowFilter(0x00FF00, 1, 16, 16, 10, 1)];
    cell(0, 1, "glow", [glowing]);
    // Red and blue stripes 2 pixels wide, blurred over 4 stripes: purple.
    var stripes = new Shape();
    for (i in 0...40) {
      stripes.graphics.beginFill(i % 2 == 0 ? 0xFF0000 : 0x0000FF);
      stripes.graphics.drawRect(10 + 2 * i, 10, 2, 80);
      stripes.graphics.endFill();
    }
    stripes.filters = [new BlurFilter(16, 16, 1)];
    cell(0, 2, "blur", [stripes]);
    // Red and blue swapped.
    var swapped = box(0xFF8040, 10, 10, 80, 80);
    swapped.filters = [new ColorMatrixFilter([
      0, 0, 1, 0, 0,
      0, 1, 0, 0, 0,
      1, 0, 0, 0, 0,
      0, 0, 0, 1, 0,
    ])];
    cell(0, 3, "colour matrix", [swapped]);
    // Light from the top left: a yellow highlight 7 pixels deep along the top
    // and left edges, a blue shadow along the bottom and right ones.
    var bevelled = box(0x808080, 10, 10, 80, 80);
    bevelled.filters = [new BevelFilter(10, 45, 0xFFFF00, 1, 0x0000FF, 1, 2, 2, 1, 1)];
    cell(0, 4, "bevel", [bevelled]);

    // Blend modes: a square over another; the same colours as the
    // examples of Adobe's BlendMode reference where it gives one.
    cell(1, 0, "multiply", blend(0x888888, 0x888888, BlendMode.MULTIPLY));
    cell(1, 1, "screen", blend(0xFF8040, 0x80FF80, BlendMode.SCREEN));
    cell(1, 2, "add", blend(0xDD2200, 0xAAA633, BlendMode.ADD));
    cell(1, 3, "difference", blend(0xDDF800, 0xFFCC33, BlendMode.DIFFERENCE));
    // Erase and alpha act on their layer only: the black behind it stays.
    cell(1, 4, "erase", layered(box(0x00FF00, 40, 40, 40, 40), BlendMode.ERASE));
    cell(2, 0, "alpha", layered(box(0x00FF00, 40, 40, 40, 40, 0.5), BlendMode.ALPHA));

    // A mask's alpha does not count: the half-transparent blue square's area
    // of the red one shows, all red.
    var masked = box(0xFF0000, 10, 10, 80, 80);
    var mask = box(0x0000FF, 30, 30, 40, 40, 0.5);
    masked.mask = mask;
    cell(2, 1, "mask", [masked, mask]);
    // With mask and masked one both cached as bitmaps, it does: half of the
    // red shows.
    var masked = box(0xFF0000, 10, 10, 80, 80);
    var mask = box(0x0000FF, 30, 30, 40, 40, 0.5);
    masked.cacheAsBitmap = true;
    mask.cacheAsBitmap = true;
    masked.mask = mask;
    cell(2, 2, "cacheAsBitmap", [masked, mask]);

    var shapeCopy = cell(2, 3, "draw: shape", []);
    var stageCopy = cell(2, 4, "draw: stage", []);
    var next = cell(3, 0, "a frame later", []);
    var copy:Dynamic = null;
    copy = function(_) {
      stage.removeEventListener(Event.ENTER_FRAME, copy);
      // First, so that it shows even if a copy below fails.
      next.addChild(box(0x00FFFF, 10, 10, 80, 80));
      // Black and grey where a copy lacks what it should have drawn.
      var shape = new BitmapData(80, 80, false, 0x000000);
      shape.draw(box(0x3366CC, 0, 0, 80, 80));
      var shown = new Bitmap(shape);
      shown.x = shown.y = 10;
      shapeCopy.addChild(shown);
      var whole = new BitmapData(800, 600, false, 0x808080);
      whole.draw(stage);
      // The drop shadow's cell, shown where this cell is.
      var crop = new BitmapData(100, 100, false, 0x000000);
      crop.copyPixels(whole, new Rectangle(20, 20, 100, 100), new Point(0, 0));
      stageCopy.addChild(new Bitmap(crop));
      // The drop shadow's square and its shadow.
      ExternalInterface.call("rendered:shape=" + hex(shape.getPixel(40, 40)) + ";stage="
        + hex(whole.getPixel(20 + 30, 20 + 50)) + ";shadow=" + hex(whole.getPixel(20 + 65, 20 + 50)));
    };
    stage.addEventListener(Event.ENTER_FRAME, copy);
  }

  static function hex(colour:Int):String {
    return StringTools.hex(colour, 6).toLowerCase();
  }

  static function box(colour:Int, x:Int, y:Int, width:Int, height:Int, alpha = 1.0):Shape {
    var shape = new Shape();
    shape.graphics.beginFill(colour, alpha);
    shape.graphics.drawRect(x, y, width, height);
    shape.graphics.endFill();
    return shape;
  }

  // A square of `bottom` and, overlapping its lower right, one of `top` that
  // blends with it in `mode`.
  static function blend(bottom:Int, top:Int, mode:BlendMode):Array<DisplayObject> {
    var over = box(top, 30, 30, 60, 60);
    over.blendMode = mode;
    return [box(bottom, 10, 10, 60, 60), over];
  }

  // On black, a layer of an orange square and `over`, which blends with it
  // in `mode`.
  static function layered(over:Shape, mode:BlendMode):Array<DisplayObject> {
    var layer = new Sprite();
    layer.blendMode = BlendMode.LAYER;
    layer.addChild(box(0xFF8040, 20, 20, 60, 60));
    over.blendMode = mode;
    layer.addChild(over);
    return [box(0x000000, 10, 10, 80, 80), layer];
  }

  static function cell(row:Int, column:Int, name:String, parts:Array<DisplayObject>):Sprite {
    var sprite = new Sprite();
    sprite.x = 20 + 150 * column;
    sprite.y = 20 + 150 * row;
    for (part in parts) sprite.addChild(part);
    var label = new TextField();
    label.defaultTextFormat = new TextFormat("_sans", 12, 0x000000);
    label.selectable = false;
    label.y = 102;
    label.width = 140;
    label.height = 20;
    label.text = name;
    sprite.addChild(label);
    root.addChild(sprite);
    return sprite;
  }
}
