import flash.Lib;
import flash.display.Sprite;

// The movie the playlist's one entry names: shows that the skip command
// loaded it, and offers the calls that lead on from here.
class Start {
  static function main() {
    Widgets.centreStage();
    var page = new Sprite();
    page.graphics.beginFill(0xE3F2FD);
    page.graphics.drawRect(0, 0, 1024, 768);
    page.graphics.endFill();
    Lib.current.addChild(page);

    var title = Widgets.label("第一课已载入  Lesson “start” is loaded", 32, Widgets.INK, true);
    title.x = 40;
    title.y = 40;
    page.addChild(title);

    var reply = Widgets.label("", 18, Widgets.ACCENT, true);
    reply.x = 40;
    reply.y = 260;
    page.addChild(reply);

    var again = Widgets.button("重新开始 Start again (gotoSWF1)", 360, function() reply.text = Host.call("gotoSWF1"));
    again.x = 40;
    again.y = 140;
    page.addChild(again);
    var close = Widgets.button("关闭 Close", 200, function() Host.call("flashClose"));
    close.x = 440;
    close.y = 140;
    page.addChild(close);

    // Reports which playlist entry this is.
    reply.text = Host.call("getSWFIndexFromName:start");
  }
}
