import flash.external.ExternalInterface;

// Calls the player by name and describes what came back, as the movie saw it.
class Host {
  public static function call(name:String):String {
    if (!ExternalInterface.available) return name + " → (no host)";
    var reply:Dynamic = ExternalInterface.call(name);
    return name + " → " + (reply == null ? "no reply (null)" : "\"" + Std.string(reply) + "\"");
  }
}
