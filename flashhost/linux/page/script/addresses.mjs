// The addresses a movie made for Windows reads its disc by. It names the
// disc's files by drive letter ("E:\lesson1.swf", "e:/video/intro.flv",
// "file:///E|/intro.flv"), which the address rules read as a scheme "e:" or
// a file address. Such an address leads to the drive's files, below
// tobrin://app/disc/E/. The program reads drive paths by the same rule, held
// to the same table of cases (tests/disc/linux/drive_path_cases.tsv).
import { kDiscPrefix, kHostOrigin } from "./protocol.mjs";

// The names a path below a drive's root leads to: "\" separates names as
// "/" does, and ".." stops at the drive's root, as on Windows.
export function namesBelowDrive(path) {
  const names = [];
  for (const part of path.split(/[\\/]+/)) {
    let name;
    try {
      name = decodeURIComponent(part);
    } catch (e) {
      name = part;
    }
    if (name === "" || name === ".") continue;
    if (name === "..") {
      names.pop();
      continue;
    }
    names.push(name);
  }
  return names;
}

const kDrivePath = /^(?:file:\/*([a-zA-Z])[:|]|([a-zA-Z]):)(.*)$/is;
// The drive's address of a drive path, or null for any other address.
export function driveUrlFor(address) {
  const match = kDrivePath.exec(address);
  if (!match) return null;
  const names = namesBelowDrive(match[3]).map(encodeURIComponent);
  return kHostOrigin + kDiscPrefix + (match[1] || match[2]).toUpperCase() + "/" + names.join("/");
}

// What Ruffle is to make of an address before the page sees it (its
// urlRewriteRules): it refuses file addresses, and the web view takes "\"
// in a disc's address for part of a name (but "..\" for a step up). Both go
// on as drive paths: "file:///E:/x" as "E:/x", tobrin://app/disc/E/sub\x (a
// relative "sub\x" written in a movie on the disc) as "E:/sub\x".
const kDiscRootPattern = (kHostOrigin + kDiscPrefix).replace(/[.*+?^${}()|[\]\\/]/g, "\\$&");
export const kAddressRules = [
  [/^file:\/*([a-zA-Z])[:|]/i, "$1:"],
  [new RegExp("^" + kDiscRootPattern + "([A-Z])/(?=[^?#]*\\\\)"), "$1:/"],
];

// The address Flash gave a movie, a picture or a file it read from a drive,
// "file:///E|/sub/name.swf?x=1" for tobrin://app/disc/E/sub/name.swf?x=1:
// a course asks of it whether it runs from the disc ("file:") and cuts its
// folder out of it. Null for an address below no drive, which keeps its own.
const kDriveRoot = new RegExp("^" + kDiscRootPattern + "([A-Z])/");
export function flashAddressFor(address) {
  const match = kDriveRoot.exec(address);
  return match ? "file:///" + match[1] + "|/" + address.slice(match[0].length) : null;
}

// The address a fetch's input names, or null.
export function addressOf(input) {
  if (typeof input === "string") return input;
  if (input instanceof URL) return input.href;
  if (input instanceof Request) return input.url;
  return null;
}

// The input with a drive path turned into the drive's address.
export function withDriveUrl(input) {
  const address = addressOf(input);
  const driveUrl = address === null ? null : driveUrlFor(address);
  if (driveUrl === null) return input;
  return input instanceof Request ? new Request(driveUrl, input) : driveUrl;
}
