#!/usr/bin/env python3
"""A loopback HTTP(S) server for the download tests.

    download_server.py FOLDER [--tls]

Listens on 127.0.0.1 on a free port and writes that port to FOLDER/port once
it listens. Without --tls it also keeps a tarpit, whose port it writes to
FOLDER/tarpit first: a port where connections are not accepted until
TARPIT_SECONDS after the start, when the same paths are served there. With --tls it first makes a certificate for 127.0.0.1 with
openssl (FOLDER/cert.pem, FOLDER/key.pem) and speaks TLS. It stops when
FOLDER/lease disappears, when the process that started it ends, or after
an hour, and then removes FOLDER/port.

Paths:
  /bytes/N        200, N bytes of a fixed pattern (byte i is i*31+7 mod 251)
  /status/N       status N with a short body
  /redirect/K     302 to /redirect/K-1; /redirect/0 redirects to /bytes/1000
  /cut/N          Content-Length N, then N/2 bytes and a reset connection
  /stall/N        Content-Length N, N/2 bytes, a pause, then an orderly close
  /long/N         Content-Length N, then 2*N bytes
  /short/N        Content-Length N, then N/2 bytes and an orderly close
  /loop           302 to itself, forever
  /goto?URL       302 to URL
  /chunked/N      N bytes in chunks of at most 1000, then the last chunk; to an
                  HTTP/1.0 request, as a server must, N bytes without a length
  /chunked-cut/N  the same, but an orderly close after N/2 bytes, before the last
                  chunk (or, to HTTP/1.0, before the end no length announces)
  /hang/N         Content-Length N, N/2 bytes, then silence until the client
                  leaves, or the rest after HANG_SECONDS
  /echo...        200, the request line's target, user agent and version
"""
import http.server
import os
import socket
import ssl
import struct
import subprocess
import sys
import threading
import time

LIFETIME_SECONDS = 3600
# Long enough for the client to be waiting mid-body, short enough for a test.
STALL_SECONDS = 1.0
# How long a silent server waits for its client to give up, and the tarpit
# leaves connections unanswered: long beside the limits the tests set, short
# beside the time the system tries to connect (some 2 minutes).
HANG_SECONDS = 60
TARPIT_SECONDS = 60
CHUNK_BYTES = 1000


BLOCK = bytes((i * 31 + 7) % 251 for i in range(251 * 256))


def pattern(n):
    """The first n bytes of the pattern, a block at a time."""
    while n > 0:
        piece = BLOCK[: min(n, len(BLOCK))]
        n -= len(piece)
        yield piece


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def send_body(self, status, body, extra=()):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def send_pattern(self, n, sent):
        self.send_response(200)
        self.send_header("Content-Length", str(n))
        self.end_headers()
        for piece in pattern(sent):
            self.wfile.write(piece)

    def send_chunked(self, n, whole):
        body = b"".join(pattern(n if whole else n // 2))
        self.close_connection = True
        if self.request_version != "HTTP/1.1":
            self.send_response(200)
            self.end_headers()
            self.wfile.write(body)
            return
        self.protocol_version = "HTTP/1.1"
        self.send_response(200)
        self.send_header("Transfer-Encoding", "chunked")
        self.send_header("Connection", "close")
        self.end_headers()
        for start in range(0, len(body), CHUNK_BYTES):
            piece = body[start:start + CHUNK_BYTES]
            self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
        if whole:
            self.wfile.write(b"0\r\n\r\n")
        self.wfile.flush()

    def do_GET(self):
        if self.path.startswith("/goto?"):
            self.send_body(302, b"moved", [("Location", self.path[len("/goto?"):])])
            return
        parts = self.path.split("/")
        kind = parts[1] if len(parts) > 1 else ""
        arg = parts[2] if len(parts) > 2 else ""
        if kind == "bytes":
            n = int(arg)
            self.send_pattern(n, n)
        elif kind == "status":
            self.send_body(int(arg), b"status " + arg.encode())
        elif kind == "redirect":
            hops = int(arg)
            to = "/bytes/1000" if hops == 0 else "/redirect/%d" % (hops - 1)
            self.send_body(302, b"moved", [("Location", to)])
        elif kind == "cut":
            n = int(arg)
            self.send_pattern(n, n // 2)
            self.wfile.flush()
            time.sleep(0.2)
            # Linger 0: close with a reset, which every client reports.
            self.connection.setsockopt(
                socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.connection.close()
            self.close_connection = True
        elif kind in ("stall", "short"):
            n = int(arg)
            self.send_pattern(n, n // 2)
            self.wfile.flush()
            if kind == "stall":
                time.sleep(STALL_SECONDS)
            self.close_connection = True
        elif kind == "long":
            n = int(arg)
            self.send_response(200)
            self.send_header("Content-Length", str(n))
            self.end_headers()
            for piece in pattern(2 * n):
                self.wfile.write(piece)
            self.close_connection = True
        elif kind in ("chunked", "chunked-cut"):
            self.send_chunked(int(arg), kind == "chunked")
        elif kind == "hang":
            n = int(arg)
            self.send_pattern(n, n // 2)
            self.wfile.flush()
            # Whatever the client sends, nothing more comes from here for a
            # long time; a client still there gets the rest of the body.
            self.connection.settimeout(HANG_SECONDS)
            try:
                while self.connection.recv(4096):
                    pass
            except socket.timeout:
                self.wfile.write(b"".join(pattern(n))[n // 2:])
            except OSError:
                pass
            self.close_connection = True
        elif kind == "loop":
            self.send_body(302, b"moved", [("Location", "/loop")])
        elif kind.startswith("echo"):
            text = "%s\n%s\n%s" % (
                self.path, self.headers.get("User-Agent", ""), self.request_version)
            self.send_body(200, text.encode("utf-8", "surrogateescape"))
        else:
            self.send_body(404, b"no such path")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass


def make_certificate(folder):
    cert = os.path.join(folder, "cert.pem")
    key = os.path.join(folder, "key.pem")
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
         "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
         "-addext", "basicConstraints=critical,CA:TRUE",
         "-keyout", key, "-out", cert],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


def open_tarpit():
    """A listening socket whose queue is full, so that the system drops the
    next connection attempts unanswered; and the connections that fill it."""
    tarpit = socket.socket()
    tarpit.bind(("127.0.0.1", 0))
    tarpit.listen(0)
    fillers = []
    while len(fillers) < 64:
        filler = socket.socket()
        filler.settimeout(0.5)
        try:
            filler.connect(tarpit.getsockname())
        except OSError:
            filler.close()
            break
        fillers.append(filler)
    return tarpit, fillers


def serve_tarpit_later(tarpit):
    time.sleep(TARPIT_SECONDS)
    server = Server(tarpit.getsockname(), Handler, bind_and_activate=False)
    server.socket.close()
    server.socket = tarpit
    server.serve_forever()


def main():
    folder = sys.argv[1]
    server = Server(("127.0.0.1", 0), Handler)
    if "--tls" in sys.argv[2:]:
        cert, key = make_certificate(folder)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    else:
        tarpit, fillers = open_tarpit()
        threading.Thread(target=serve_tarpit_later, args=(tarpit,), daemon=True).start()
        with open(os.path.join(folder, "tarpit"), "w") as f:
            f.write(str(tarpit.getsockname()[1]))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    port_file = os.path.join(folder, "port")
    with open(port_file + ".new", "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(port_file + ".new", port_file)
    deadline = time.monotonic() + LIFETIME_SECONDS
    lease = os.path.join(folder, "lease")
    parent = os.getppid()
    while (os.path.exists(lease) and os.getppid() == parent
           and time.monotonic() < deadline):
        time.sleep(0.1)
    server.shutdown()
    os.remove(port_file)


if __name__ == "__main__":
    main()
