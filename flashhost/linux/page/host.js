// The host page's script: a module a duty, in script/.
import { startPage } from "./script/start.mjs";

startPage(window);
