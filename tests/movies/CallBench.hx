// Makes 1,000 host calls in 20 batches of 50 and reports each batch's time
// in milliseconds through the host call "benchReport:[...]".
import flash.external.ExternalInterface;
import flash.Lib;

class CallBench {
  static function main() {
    var batches:Array<Int> = [];
    ExternalInterface.call("cTrace:warm-up");
    for (b in 0...20) {
      var start = Lib.getTimer();
      for (i in 0...50) ExternalInterface.call("getSWFIndexFromName:start");
      batches.push(Lib.getTimer() - start);
    }
    ExternalInterface.call("benchReport:" + haxe.Json.stringify(batches));
  }
}
