// A still lesson page that tells the program of its first frame: it draws a
// panel on its stage and makes one host call ("getRunPath") while that frame
// runs, so that the call log says when the first frame ran. Nothing moves
// after that.
import flash.external.ExternalInterface;

class FirstFrame {
  static function main() {
    var page = new flash.display.Shape();
    page.graphics.beginFill(0xF0E6C8);
    page.graphics.drawRect(40, 40, 720, 520);
    page.graphics.endFill();
    flash.Lib.current.addChild(page);
    ExternalInterface.call("getRunPath");
  }
}
