import flash.external.ExternalInterface;

// Calls the player by name and describes what came back, as the movie saw it.
class Host {
  // Whether the last call got a reply (a null is none).
  public static var answered = false;

  public static function call(name:String):String {
    answered = false;
    if (!ExternalInterface.available) return name + " → (no host)";
    var reply:Dynamic = ExternalInterface.call(name);
    answered = reply != null;
    return name + " → " + (reply == null ? "no reply (null)" : "\"" + Std.string(reply) + "\"");
  }
}
