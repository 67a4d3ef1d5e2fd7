// A movie whose sound starts on its first frame, as a lesson's narration
// does: it plays an embedded tone at once, then calls "soundStarted" so that
// a test can tell when that was.
import flash.external.ExternalInterface;

@:sound("tone.mp3") class Tone extends flash.media.Sound {}

class SoundProbe {
  static var channel:flash.media.SoundChannel;  // kept, so the tone plays on

  static function main() {
    // Repeated, so the tone lasts however long the test takes to listen.
    channel = new Tone().play(0, 1000);
    ExternalInterface.call("soundStarted");
  }
}
