import flash.Lib;
import flash.display.Loader;
import flash.display.Sprite;
import flash.events.Event;
import flash.events.IOErrorEvent;
import flash.events.NetStatusEvent;
import flash.media.Video;
import flash.net.NetConnection;
import flash.net.NetStream;
import flash.net.URLRequest;
import flash.text.TextField;

// The demo course menu: one button for each thing the player can do, and a
// line that shows each reply exactly as the movie received it.
class Index {
  static var replyLine:TextField;
  static var page:Sprite;

  static function main() {
    Widgets.centreStage();
    page = new Sprite();
    Lib.current.addChild(page);
    page.graphics.beginFill(0xF1F8E9);
    page.graphics.drawRect(0, 0, 1024, 768);
    page.graphics.endFill();

    add(Widgets.label("演示课程  Demo course", 32, Widgets.INK, true), 40, 24);
    add(Widgets.label("每个按钮调用播放器的一项功能。Each button calls the player.", 16), 40, 72);

    var col1 = 40, col2 = 360, col3 = 680, w = 300;
    row(120, [
      ["全屏 Full screen", "fullScreenShow"],
      ["普通窗口 Normal window", "normalShow"],
      ["最小化 Minimise", "windownSmall"],
    ], [col1, col2, col3], w);
    row(175, [
      ["当前文件夹 Current folder", "getRunPath"],
      ["“start”的编号 Number of start", "getSWFIndexFromName:start"],
      ["记录 Trace", "cTrace:hello from the demo"],
    ], [col1, col2, col3], w);

    // The value store: a key and a value.
    add(Widgets.label("键 Key", 16), col1, 245);
    var key = add(Widgets.input("unit", 100), col1 + 60, 243);
    add(Widgets.label("值 Value", 16), col1 + 180, 245);
    var value = add(Widgets.input("3", 60), col1 + 255, 243);
    add(Widgets.button("存入 Store", 140, function() show(Host.call("setGlobal:" + key.text + "-" + value.text))), col2, 236);
    add(Widgets.button("读取 Read back", 150, function() show(Host.call("getGlobal:" + key.text))), col2 + 150, 236);

    // The playlist.
    add(Widgets.button("下一个影片 Skip", w, function() show(Host.call("skipSWF"))), col1, 300);
    add(Widgets.label("影片 Movie N", 16), col2, 309);
    var number = add(Widgets.input("1", 45), col2 + 110, 307);
    add(Widgets.button("转到 Go to", 135, function() show(Host.call("gotoSWF" + number.text))), col2 + 165, 300);

    // Folder and download.
    add(Widgets.label("文件夹 Folder", 16), col1, 369);
    var folder = add(Widgets.input("/tmp", 330), col1 + 130, 367);
    add(Widgets.button("打开 Open", 150, function() show(Host.call("OpenFlashFiles:" + folder.text))), col2 + 150, 360);
    add(Widgets.label("网址 URL", 16), col1, 424);
    var url = add(Widgets.input("http://127.0.0.1:8000/demo.rar", 330), col1 + 130, 422);
    add(Widgets.button("下载 Download", 150, function() show(Host.call("GetFlashFiles:" + url.text))), col2 + 150, 415);

    add(Widgets.button("关闭 Close", w, function() Host.call("flashClose")), col1, 480);

    // Courseware names the fonts of Chinese Windows: a line in its Song face
    // and one in its Kai face.
    add(Widgets.label("宋体  学而时习之  Song", 20, Widgets.INK, false, "宋体"), col2, 478);
    add(Widgets.label("楷体  温故而知新  Kai", 20, Widgets.INK, false, "楷体"), col2, 508);

    add(Widgets.label("回答 Reply:", 18, Widgets.INK, true), col1, 560);
    replyLine = add(Widgets.label("", 18, Widgets.ACCENT, true), col1 + 130, 560);

    // The course's cover, a picture with a Chinese name in a folder of the
    // disc, named as a course made on Windows names it: "\" between the
    // names, and their case not the disc's ("pictures/课程.png").
    var cover = add(new Loader(), col1, 630);
    var caption = add(Widgets.label("", 16, 0xFFFFFF, true), col1 + 20, 668);
    cover.contentLoaderInfo.addEventListener(IOErrorEvent.IO_ERROR, function(_) {
      caption.textColor = Widgets.INK;
      caption.text = "课程.png 未找到 not found";
    });
    cover.contentLoaderInfo.addEventListener(Event.COMPLETE, function(_) {
      caption.text = "课程.png  光盘上的中文文件名 A Chinese file name on the disc";
    });
    cover.load(new URLRequest("Pictures\\课程.PNG"));

    playClip(col3, 236);

    // The welcome is heard as the menu opens, as a lesson's narration is.
    new Narration().play();

    // The first call: where the course runs from.
    show(Host.call("getRunPath"));
  }

  // A video clip beside the movies on the disc, streamed as courseware plays
  // its lessons' films; it starts over at its end.
  static function playClip(x:Float, y:Float) {
    var frame = add(new Sprite(), x, y);
    frame.graphics.lineStyle(1, 0x90A4AE);
    frame.graphics.beginFill(0x263238);
    frame.graphics.drawRect(-1, -1, 302, 227);
    frame.graphics.endFill();
    var caption = add(Widgets.label("视频 Video  clip.flv", 16), x, y + 233);
    var connection = new NetConnection();
    connection.connect(null);
    var stream = new NetStream(connection);
    // The clip's metadata arrives as a call on the client; without one it
    // would be an error.
    stream.client = {onMetaData: function(_) {}};
    stream.addEventListener(NetStatusEvent.NET_STATUS, function(event:NetStatusEvent) {
      switch (event.info.code) {
        case "NetStream.Play.Stop":
          // Ruffle's seek(0) at the end leaves the picture still; playing
          // the clip again starts it over.
          stream.play("clip.flv");
        case "NetStream.Play.StreamNotFound":
          caption.text = "clip.flv 未找到 not found";
      }
    });
    // The column's width, a little under the clip's 320 x 240.
    var video = new Video(300, 225);
    video.smoothing = true;
    video.attachNetStream(stream);
    frame.addChild(video);
    stream.play("clip.flv");
  }

  static function row(y:Float, buttons:Array<Array<String>>, xs:Array<Int>, width:Float) {
    for (i in 0...buttons.length) {
      var call = buttons[i][1];
      add(Widgets.button(buttons[i][0], width, function() show(Host.call(call))), xs[i], y);
    }
  }

  static function show(text:String) {
    replyLine.textColor = Host.answered ? Widgets.ACCENT : Widgets.NO_REPLY;
    replyLine.text = text;
  }

  static function add<T:flash.display.DisplayObject>(child:T, x:Float, y:Float):T {
    child.x = x;
    child.y = y;
    page.addChild(child);
    return child;
  }
}
