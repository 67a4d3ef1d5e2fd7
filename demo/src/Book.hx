import flash.Lib;

// The book's cover; its presence on a disc marks the disc as the course.
class Book {
  static function main() {
    Widgets.centreStage();
    var title = Widgets.label("演示课程  Demo course", 40, Widgets.INK, true);
    title.x = 40;
    title.y = 40;
    Lib.current.addChild(title);
  }
}
