// The program as the page reaches it: the functions the web process extension
// gives the page. Where the extension is missing (a page shown without the
// program, node's tests), calls are answered with null and nothing is
// reported.
import { kCallFunctionName, kHostFileFunctionName, kReportFunctionName } from "./protocol.mjs";

export function programOf(page) {
  const extension = (name) => (typeof page[name] === "function" ? page[name] : null);
  return {
    // The program's reply to the movie's call `name`, in the runtime's XML;
    // null for none. The movie waits for it, as in Flash.
    call(name, args) {
      const call = extension(kCallFunctionName);
      return call ? call(name, args) : null;
    },
    // The bytes of one of the host's own files (a device font), read from
    // disk in the web process; null when the host serves no such file.
    hostFile(path) {
      const read = extension(kHostFileFunctionName);
      return read ? read(path) : null;
    },
    // Whether reports reach the program.
    canReport() {
      return extension(kReportFunctionName) !== null;
    },
    // Hands the program a report of `kind` (host_protocol.json's letters).
    report(kind, text) {
      const report = extension(kReportFunctionName);
      if (report) report(kind, String(text));
    },
  };
}
