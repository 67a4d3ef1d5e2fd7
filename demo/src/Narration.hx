// The menu's spoken welcome, made at build time and embedded in the movie:
// narration.mp3 is found on the class path.
@:sound("narration.mp3") class Narration extends flash.media.Sound {}
