#!/usr/bin/env python3
"""Writes a small AVM1 (ActionScript 2) movie, which haxe cannot make.

The movie does, in its first frame:
    stop();
    r = flash.external.ExternalInterface.call(QUERY);
    flash.external.ExternalInterface.call(REPORT, r);
so a host that answers QUERY sees REPORT called with what the movie received.
With --url it calls REPORT + ":" + _url instead, so a host sees the address
the movie was given in the call's name. With --links it asks for each
ADDRESS in its first frame, by getURL without a window, one after another.

Usage: make_avm1_probe.py OUT.swf [QUERY [REPORT]]
       make_avm1_probe.py OUT.swf --url REPORT
       make_avm1_probe.py OUT.swf --links ADDRESS...
"""
import struct
import sys


def push(*items):
    body = b""
    for item in items:
        if isinstance(item, str):
            body += b"\x00" + item.encode("utf-8") + b"\x00"
        else:
            body += b"\x07" + struct.pack("<I", item)  # 32-bit integer
    return b"\x96" + struct.pack("<H", len(body)) + body


GET_VARIABLE, GET_MEMBER, CALL_METHOD, POP, STOP, END = b"\x1c", b"\x4e", b"\x52", b"\x17", b"\x07", b"\x00"
ADD2 = b"\x47"


def external_interface():
    # flash.external.ExternalInterface
    return (push("flash") + GET_VARIABLE + push("external") + GET_MEMBER +
            push("ExternalInterface") + GET_MEMBER)


def actions(query, report):
    # Arguments go on the stack last first; the result of the first call is
    # the second argument of the report.
    code = STOP
    code += push(query, 1) + external_interface() + push("call") + CALL_METHOD
    code += push(report, 2) + external_interface() + push("call") + CALL_METHOD + POP
    return code + END


def url_actions(report):
    code = STOP + push(report + ":", "_url") + GET_VARIABLE + ADD2
    code += push(1) + external_interface() + push("call") + CALL_METHOD + POP
    return code + END


def links_actions(addresses):
    code = STOP
    for address in addresses:
        # getURL(address): the address, then an empty window, each ended by a zero.
        body = address.encode("utf-8") + b"\x00" + b"\x00"
        code += b"\x83" + struct.pack("<H", len(body)) + body
    return code + END


def tag(code, body):
    if len(body) < 63:
        return struct.pack("<H", (code << 6) | len(body)) + body
    return struct.pack("<HI", (code << 6) | 63, len(body)) + body


def rect(width_twips, height_twips):
    bits = 16
    values = [0, width_twips, 0, height_twips]
    stream = format(bits, "05b") + "".join(format(v, "0%db" % bits) for v in values)
    stream += "0" * (-len(stream) % 8)
    return int(stream, 2).to_bytes(len(stream) // 8, "big")


def movie(code):
    body = rect(550 * 20, 400 * 20) + struct.pack("<HH", 12 << 8, 1)
    body += tag(69, struct.pack("<I", 0))  # FileAttributes: AVM1, no network flag
    body += tag(9, b"\xff\xff\xff")  # white background
    body += tag(12, code)  # DoAction
    body += tag(1, b"") + tag(0, b"")  # ShowFrame, End
    version = 8
    return b"FWS" + bytes([version]) + struct.pack("<I", 8 + len(body)) + body


def main():
    out = sys.argv[1]
    if len(sys.argv) > 3 and sys.argv[2] == "--url":
        code = url_actions(sys.argv[3])
    elif len(sys.argv) > 3 and sys.argv[2] == "--links":
        code = links_actions(sys.argv[3:])
    else:
        query = sys.argv[2] if len(sys.argv) > 2 else "getSWFIndexFromName:start"
        report = sys.argv[3] if len(sys.argv) > 3 else "avm1Report"
        code = actions(query, report)
    with open(out, "wb") as f:
        f.write(movie(code))


if __name__ == "__main__":
    main()
