#!/usr/bin/python3
"""Updating PELVO as a new user would, against a stand-in of the maker's
servers: a feed with a wrong signature is refused and nothing is downloaded;
with the right one "Check for updates" offers 0.7.0, the update dialog
downloads it with progress, "Cancel" stops it, a second try verifies it and
"Install and restart" backs up the workspace, starts the new AppImage (a
stub) and PELVO closes.

Everything runs in a private network and mount namespace (the script enters
them first), the stand-in serves HTTPS with a certificate and a signing key made
now. Run as: update_walk.py build/pelvo (ctest: e2e_update).
"""

import glob
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, private_screen_folders, run, wait_for  # noqa: E402

SKIP = 77
HERE = os.path.dirname(os.path.abspath(__file__))
STAND_IN = os.path.join(HERE, "..", "updates", "release_stand_in.py")
VERSION = "0.7.0"
PACKAGE = f"/downloads/v{VERSION}/pelvo-v{VERSION}-linux-x86_64.AppImage"


def enter_private_network():
    if os.environ.get("PELVO_E2E_NETNS") == "1":
        subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
        subprocess.run(["mount", "--make-rprivate", "/"], check=True)
        failed = private_screen_folders()
        if failed:
            print(f"SKIPPED: cannot prepare the private network ({failed})")
            sys.exit(SKIP)
        return
    unshare = ["unshare", "-nm"] if os.geteuid() == 0 else ["unshare", "-rnm"]
    if subprocess.run(unshare + ["true"], capture_output=True).returncode != 0:
        print("SKIPPED: cannot make a private network and mount namespace here")
        sys.exit(SKIP)
    env = dict(os.environ, PELVO_E2E_NETNS="1")
    os.execvpe(unshare[0], unshare + [sys.executable, os.path.abspath(sys.argv[0])] + sys.argv[1:], env)


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, capture_output=True)


def prepare(work):
    """Certificate, signing key, feed, signatures and the stub AppImage; the stand-in's port."""
    files = os.path.join(work, "files")
    os.makedirs(os.path.join(files, os.path.dirname(PACKAGE.lstrip("/"))))
    openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1",
            "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
            "-keyout", os.path.join(work, "key.pem"), "-out", os.path.join(work, "cert.pem"))
    server = subprocess.Popen([sys.executable, STAND_IN, work, os.path.join(work, "cert.pem"),
                               os.path.join(work, "key.pem")], stdout=subprocess.PIPE, start_new_session=True)
    port = server.stdout.readline().decode().strip()
    if not port:
        raise Failure("the stand-in server did not start")
    site = f"https://127.0.0.1:{port}"

    marker = os.path.join(work, "installer-started")
    package = f"#!/bin/sh\necho started > '{marker}'\n".encode()
    with open(os.path.join(files, PACKAGE.lstrip("/")), "wb") as f:
        f.write(package)
    import hashlib
    feed = ('{"schema":1,"version":"%s","download_url":"%s/downloads.html","summary":"Faster start-up.",'
            '"packages":[{"platform":"linux","arch":"x86_64","format":"appimage","url":"%s%s","size":%d,'
            '"sha256":"%s"}]}' % (VERSION, site, site, PACKAGE, len(package), hashlib.sha256(package).hexdigest()))
    with open(os.path.join(files, "release.json"), "w") as f:
        f.write(feed)

    for name in ("maker", "stranger"):
        key = os.path.join(work, f"{name}.pem")
        openssl("genpkey", "-algorithm", "ed25519", "-out", key)
        openssl("pkeyutl", "-sign", "-rawin", "-inkey", key, "-in", os.path.join(files, "release.json"),
                "-out", os.path.join(work, f"{name}.sig"))
    der = subprocess.run(["openssl", "pkey", "-in", os.path.join(work, "maker.pem"), "-pubout", "-outform", "DER"],
                         check=True, capture_output=True).stdout
    return server, site, der[-32:].hex(), marker


def serve_signature(work, name):
    with open(os.path.join(work, f"{name}.sig"), "rb") as f:
        data = f.read()
    with open(os.path.join(work, "files", "release.json.sig"), "wb") as f:
        f.write(data)


def control(work, text):
    with open(os.path.join(work, "control.json"), "w") as f:
        f.write(text)


def requested(work, path):
    try:
        with open(os.path.join(work, "requests.log")) as f:
            return any(f'"path": "{path}"' in line for line in f)
    except OSError:
        return False


def walk(s):
    work = os.environ["PELVO_E2E_UPDATES"]
    app = s.application()
    s.close_guide(app)
    s.click(s.find(app, "page tab", "Settings"))

    # A feed whose signature is not the maker's: refused, nothing fetched.
    serve_signature(work, "stranger")
    # The settings page's updates card may lie below the fold.
    s.press(s.anywhere(app, "push button", "Check for updates"))
    s.anywhere(app, "label", "Unsupported or unsafe release information", timeout=15)
    if requested(work, PACKAGE):
        raise Failure("a package was requested for a refused feed")

    serve_signature(work, "maker")
    s.press(s.anywhere(app, "push button", "Check for updates"))
    s.anywhere(app, "label", f"PELVO {VERSION} is available. Faster start-up.", timeout=15)
    # The offer beside the navigation opens the update dialog.
    s.click(s.find(app, "push button", f"Update {VERSION}"))
    s.find(app, "label", "Update PELVO")

    # Slow enough to press "Cancel" in the middle.
    control(work, '{"throttle": {"%s": 8}}' % PACKAGE)
    s.click(s.find(app, "push button", "Download update"))
    s.find(app, "push button", "Downloading...")
    s.click(s.find(app, "push button", "Cancel"))
    s.find(app, "label", "Update cancelled. Your installed program is unchanged.", timeout=15)

    control(work, "{}")
    s.click(s.find(app, "push button", "Download update"))
    s.click(s.find(app, "push button", "Install and restart", timeout=15))
    marker = os.path.join(work, "installer-started")
    wait_for(lambda: os.path.exists(marker), 15, "the new AppImage to start")
    wait_for(lambda: not os.path.exists(f"/proc/{s.app_pid}") or open(f"/proc/{s.app_pid}/stat").read().rsplit(")", 1)[1].split()[0] in "ZX",
             15, "PELVO to close")
    if not glob.glob(os.path.join(s.data_dir, "backups", "pelvo-backup-*.db")):
        raise Failure("no workspace backup before the installation")


def main():
    if os.environ.get("PELVO_E2E_WALK") == "1":
        return run(walk)
    enter_private_network()
    work = tempfile.mkdtemp(prefix="pelvo-e2e-updates-")
    server, site, key, _ = prepare(work)
    try:
        os.environ["PELVO_E2E_UPDATES"] = work
        return run(walk, app_env={"PELVO_UPDATE_SITE": site, "PELVO_UPDATE_KEYS": key,
                                  "CURL_CA_BUNDLE": os.path.join(work, "cert.pem"), "APPIMAGE": ""})
    finally:
        server.kill()
        server.wait()
        subprocess.run(["rm", "-rf", work])


if __name__ == "__main__":
    sys.exit(main())
