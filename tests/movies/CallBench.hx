// Makes 10,000 host calls in 10 batches of 1,000 (enough for the 1 ms clock
// to time a batch to a few per cent) and reports each batch's time
// in milliseconds through the host call "benchReport:[...]".
import flash.external.ExternalInterface;
import flash.Lib;

class CallBench {
  static function main() {
    var batches:Array<Int> = [];
    ExternalInterface.call("cTrace:warm-up");
    for (b in 0...10) {
      var start = Lib.getTimer();
      for (i in 0...1000) ExternalInterface.call("getSWFIndexFromName:start");
      batches.push(Lib.getTimer() - start);
    }
    ExternalInterface.call("benchReport:" + haxe.Json.stringify(batches));
  }
}
