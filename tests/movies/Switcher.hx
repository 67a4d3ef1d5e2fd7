// A lesson page for scripts/bench-switches: it names no face and loads no
// movie, and 300 ms after it starts, by the wall clock, asks its host for the
// playlist's first movie ("gotoSWF1"), itself again.
import flash.events.Event;
import flash.external.ExternalInterface;
import flash.Lib;

class Switcher {
  static function main() {
    var started = Date.now().getTime();
    var asked = false;
    Lib.current.addEventListener(Event.ENTER_FRAME, function(_) {
      if (asked || Date.now().getTime() - started < 300) return;
      asked = true;
      ExternalInterface.call("gotoSWF1");
    });
  }
}
