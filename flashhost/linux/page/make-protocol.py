#!/usr/bin/env python3
"""Writes the names the host page and the program share, from one table, for
each side: a C++ header and a JavaScript module.

Usage: make-protocol.py TABLE.json OUT.h OUT.js
"""
import json
import pathlib
import sys


def comment(lines, mark):
    return [f"{mark} {line}".rstrip() for line in lines]


def quoted(text):
    return json.dumps(text, ensure_ascii=False)


def header(table, source):
    out = comment(table["about"], "//")
    out += [f"// Made from {source}: change that, not this.", "#pragma once", "",
            "namespace flashhost {", ""]
    for entry in table["strings"]:
        out += comment(entry.get("doc", []), "//")
        out.append(f"inline constexpr char {entry['name']}[] = {quoted(entry['value'])};")
    out.append("")
    for entry in table["letters"]:
        out += comment(entry.get("doc", []), "//")
        out.append(f"inline constexpr char {entry['name']} = '{entry['value']}';")
    for entry in table["lists"]:
        out += [""] + comment(entry.get("doc", []), "//")
        items = ", ".join(quoted(item) for item in entry["value"])
        out.append(f"inline constexpr const char* {entry['name']}[] = {{{items}}};")
    out += ["", "}  // namespace flashhost", ""]
    return "\n".join(out)


def module(table, source):
    out = comment(table["about"], "//")
    out += [f"// Made from {source}: change that, not this.", ""]
    for entry in table["strings"] + table["letters"]:
        out += comment(entry.get("doc", []), "//")
        out.append(f"export const {entry['name']} = {quoted(entry['value'])};")
    for entry in table["lists"]:
        out += [""] + comment(entry.get("doc", []), "//")
        items = ", ".join(quoted(item) for item in entry["value"])
        out.append(f"export const {entry['name']} = Object.freeze([{items}]);")
    out.append("")
    return "\n".join(out)


def write(path, text):
    path = pathlib.Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    # Unchanged output keeps its time, and so what depends on it stays built.
    if not path.exists() or path.read_text(encoding="utf-8") != text:
        path.write_text(text, encoding="utf-8")


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    source = pathlib.Path(sys.argv[1])
    table = json.loads(source.read_text(encoding="utf-8"))
    name = f"flashhost/linux/page/{source.name}"
    write(sys.argv[2], header(table, name))
    write(sys.argv[3], module(table, name))


if __name__ == "__main__":
    main()
