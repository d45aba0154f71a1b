#!/usr/bin/python3
"""The maker's servers for the update tests: HTTPS on loopback.

Usage: release_stand_in.py ROOT CERT KEY. Serves ROOT's files for GET, takes
POSTs to /api/client-events, logs every request as one JSON line to
ROOT/requests.log and prints its port. ROOT/control.json, read per request,
scripts the answers: {"status": {path: code}, "delay": {path: seconds},
"throttle": {path: bytes per second}, "endless": [path],
"event_status": [code of the 1st POST, of the 2nd, ...]}, counted from the
last change of control.json.
"""
import http.server
import json
import os
import ssl
import sys
import time

ROOT, CERT, KEY = sys.argv[1:4]
posts = 0
control_stamp = None


def control():
    try:
        with open(os.path.join(ROOT, "control.json")) as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def record(self, body=b""):
        entry = {"method": self.command, "path": self.path,
                 "user_agent": self.headers.get("User-Agent", ""),
                 "content_type": self.headers.get("Content-Type", ""),
                 "body": body.decode("utf-8", "replace")}
        with open(os.path.join(ROOT, "requests.log"), "a") as f:
            f.write(json.dumps(entry) + "\n")

    def answer(self, code, body=b""):
        self.send_response(code)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        self.record()
        c = control()
        time.sleep(c.get("delay", {}).get(self.path, 0))
        if self.path in c.get("endless", []):
            self.send_response(200)
            self.end_headers()
            chunk = b"x" * 65536
            try:
                while True:
                    self.wfile.write(chunk)
                    time.sleep(0.01)
            except OSError:
                return
        code = c.get("status", {}).get(self.path)
        target = os.path.join(ROOT, "files", self.path.lstrip("/"))
        if code is None and not os.path.isfile(target):
            code = 404
        if code is not None and code != 200:
            return self.answer(code)
        with open(target, "rb") as f:
            body = f.read()
        rate = c.get("throttle", {}).get(self.path)
        if not rate:
            return self.answer(200, body)
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        step = max(1, rate // 20)
        try:
            for i in range(0, len(body), step):
                self.wfile.write(body[i:i + step])
                time.sleep(step / rate)
        except OSError:
            return

    def do_POST(self):
        global posts, control_stamp
        try:
            stamp = os.stat(os.path.join(ROOT, "control.json")).st_mtime_ns
        except OSError:
            stamp = None
        if stamp != control_stamp:
            control_stamp, posts = stamp, 0
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        self.record(body)
        c = control()
        time.sleep(c.get("delay", {}).get(self.path, 0))
        codes = c.get("event_status", [])
        code = codes[posts] if posts < len(codes) else 202
        posts += 1
        self.answer(code, b"{}")


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(CERT, KEY)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
