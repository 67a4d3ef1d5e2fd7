// A movie that plays video files side by side, as courseware plays its
// lessons' videos: through NetConnection.connect(null) and NetStream.
//
// It reads "clips.txt" beside itself, one clip a line: "FILE X Y", the
// file's address relative to the movie and where its video goes on the
// stage, in pixels from the top left, unscaled. Every NetStream status
// event is called out as "netStatus:FILE CODE".
import flash.events.NetStatusEvent;
import flash.external.ExternalInterface;
import flash.media.Video;
import flash.net.NetConnection;
import flash.net.NetStream;
import flash.net.URLLoader;
import flash.net.URLRequest;

class VideoProbe {
  static var streams:Array<NetStream> = [];  // kept alive while they play
  static var loader:URLLoader;
  static var folder = "";

  static function main() {
    var stage = flash.Lib.current.stage;
    stage.scaleMode = flash.display.StageScaleMode.NO_SCALE;
    stage.align = flash.display.StageAlign.TOP_LEFT;
    var here = flash.Lib.current.loaderInfo.url;
    folder = here.substr(0, here.lastIndexOf("/") + 1);
    loader = new URLLoader();
    loader.addEventListener(flash.events.Event.COMPLETE, function(_) play(Std.string(loader.data)));
    loader.load(new URLRequest(folder + "clips.txt"));
  }

  static function play(list:String) {
    var connection = new NetConnection();
    connection.connect(null);
    for (line in list.split("\n")) {
      var words = StringTools.trim(line).split(" ");
      if (words.length != 3) continue;
      var file = words[0];
      var stream = new NetStream(connection);
      // The runtime calls the client with a file's metadata and cue points,
      // and reports an error where it has no such method.
      stream.client = {onMetaData: function(_) {}, onCuePoint: function(_) {}};
      stream.addEventListener(NetStatusEvent.NET_STATUS, function(event:NetStatusEvent) {
        ExternalInterface.call("netStatus:" + file + " " + event.info.code);
      });
      var video = new Video(160, 120);
      video.x = Std.parseInt(words[1]);
      video.y = Std.parseInt(words[2]);
      video.attachNetStream(stream);
      flash.Lib.current.addChild(video);
      streams.push(stream);
      stream.play(folder + file);
    }
  }
}
