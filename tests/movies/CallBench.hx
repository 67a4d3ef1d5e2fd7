// Makes 1,000 host calls in 10 batches of 100 and reports each batch's time
// in milliseconds through the host call "benchReport:[...]".
import flash.external.ExternalInterface;
import flash.Lib;

class CallBench {
  static function main() {
    var batches:Array<Int> = [];
    ExternalInterface.call("cTrace:warm-up");
    for (b in 0...10) {
      var start = Lib.getTimer();
      for (i in 0...100) ExternalInterface.call("getSWFIndexFromName:start");
      batches.push(Lib.getTimer() - start);
    }
    ExternalInterface.call("benchReport:" + haxe.Json.stringify(batches));
  }
}
