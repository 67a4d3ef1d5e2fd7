// Progress a course saved (its SharedObjects) before the disc's movies had
// the address Flash gave them: Ruffle keyed it by their tobrin: address, and
// would key it by their file address now. Copied once, on the first start
// that reads file addresses, to the keys it has now; the old keys stay, so
// that nothing saved is lost, and a later start copies nothing again over
// what the course has saved since.
import { kDiscPrefix, kHostOrigin } from "./protocol.mjs";
import { keyUnderFileAddress } from "./ruffle_0_6_0.mjs";

// Holds no "/", which every key of a SharedObject does.
export const kProgressMovedKey = "tobrin-progress-under-file-addresses";

export function carrySavedProgressOver(page) {
  let storage;
  try {
    storage = page.localStorage;
    if (!storage || storage.getItem(kProgressMovedKey) !== null) return;
  } catch (e) {
    return;
  }
  const hostName = new URL(kHostOrigin).host;
  const keys = [];
  for (let i = 0; i < storage.length; ++i) keys.push(storage.key(i));
  try {
    for (const key of keys) {
      const moved = keyUnderFileAddress(key, hostName, kDiscPrefix);
      if (moved !== null && storage.getItem(moved) === null) {
        storage.setItem(moved, storage.getItem(key));
      }
    }
    storage.setItem(kProgressMovedKey, "1");
  } catch (e) {
    // A full store: tried again at the next start.
  }
}
