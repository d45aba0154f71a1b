#!/usr/bin/python3
"""Public discovery as a new user would, against a stand-in web site: from the
overview, "Discover from URL" opens the start form; a run of
https://shop.example.test/ shows its progress, then the inbox lists what it
found. The user opens a finding's evidence, confirms one into a domain and
one into a web bookmark, links one to the domain that already exists,
ignores one and sends it back for review; the database holds exactly those
decisions. A header that carries markup is shown as characters and nothing
is fetched for it. Closing the window during a second run ends the program
cleanly.

Everything runs in a private network and mount namespace that the script
enters first: loopback takes a public-looking address, /etc/hosts names the
stand-in site and /etc/resolv.conf a name server that is not there. The
program's address rules run unchanged. Run as: discovery_walk.py
build/pelvo (ctest: e2e_discovery).
"""

import fcntl
import http.server
import os
import socketserver
import sqlite3
import ssl
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, ask_window_to_close, private_screen_folders, run, wait_for  # noqa: E402

SKIP = 77
HERE = os.path.dirname(os.path.abspath(__file__))
SITE_ADDRESS = "198.20.0.10"
URL = "https://shop.example.test/"
BEACON = f"http://{SITE_ADDRESS}:8080/beacon.png"
MARKUP = f'<img src="{BEACON}"><b>stand-in</b>'


def enter_private_network():
    if os.environ.get("PELVO_E2E_NETNS") == "1":
        work = tempfile.mkdtemp(prefix="pelvo-e2e-netns-")
        hosts = os.path.join(work, "hosts")
        with open(hosts, "w") as f:
            f.write(f"127.0.0.1 localhost\n{SITE_ADDRESS} shop.example.test www.example.test\n")
        resolv = os.path.join(work, "resolv.conf")
        with open(resolv, "w") as f:
            f.write("nameserver 127.0.0.1\noptions attempts:1 timeout:1\n")
        for step in (["ip", "link", "set", "lo", "up"], ["ip", "addr", "add", SITE_ADDRESS + "/32", "dev", "lo"],
                     ["mount", "--make-rprivate", "/"], ["mount", "--bind", hosts, "/etc/hosts"],
                     ["mount", "--bind", resolv, "/etc/resolv.conf"]):
            done = subprocess.run(step, capture_output=True, text=True)
            if done.returncode != 0:
                print(f"SKIPPED: cannot prepare the private network ({' '.join(step)}: {done.stderr.strip()})")
                sys.exit(SKIP)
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


PAGES = {
    # Enough names on the start page for a second page of findings.
    "/": (200, '<html><head><title>Shop</title></head><body><a href="https://www.example.test/">www</a>'
               + "".join(f'<a href="https://shop{i}.example.test/">shop {i}</a>' for i in range(12))
               + '</body></html>'),
    "/robots.txt": (200, "User-agent: *\nDisallow:\n"),
    "/llms.txt": (200, "see www.example.test"),
}


def serve(work):
    """The stand-in site on 443 and the address its markup names on 8080; both log what they are asked."""
    log_lock = threading.Lock()
    open(os.path.join(work, "hold"), "w").close()  # unlocked: answers go out at once

    def log(name, line):
        with log_lock, open(os.path.join(work, name), "a") as f:
            f.write(line + "\n")

    class Site(http.server.BaseHTTPRequestHandler):
        def version_string(self):
            return MARKUP

        def do_GET(self):
            log("site.log", self.path)
            # Held while the walk holds the lock of "hold" (it wants the run
            # to last: until it has seen the progress, or for good while it
            # closes the window); the lock goes with the walk at the latest.
            with open(os.path.join(work, "hold")) as hold:
                fcntl.flock(hold, fcntl.LOCK_SH)
            status, body = PAGES.get(self.path, (404, "not here"))
            data = body.encode()
            self.send_response(status)
            self.send_header("Content-Type", "text/html" if self.path == "/" else "text/plain")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        def log_message(self, *args):
            pass

    class Beacon(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            log("beacon.log", self.path)
            self.send_response(404)
            self.end_headers()

        def log_message(self, *args):
            pass

    class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
        daemon_threads = True
        allow_reuse_address = True

        def handle_error(self, request, client_address):
            pass  # a client that went away mid-answer (the closed program) is no fault here

    site = Server((SITE_ADDRESS, 443), Site)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(work, "cert.pem"), os.path.join(work, "key.pem"))
    site.socket = context.wrap_socket(site.socket, server_side=True)
    beacon = Server((SITE_ADDRESS, 8080), Beacon)
    for server in (site, beacon):
        threading.Thread(target=server.serve_forever, daemon=True).start()


def certificate(work):
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                    "-days", "1", "-subj", "/CN=shop.example.test",
                    "-addext", "subjectAltName=DNS:shop.example.test,DNS:www.example.test",
                    "-keyout", os.path.join(work, "key.pem"), "-out", os.path.join(work, "cert.pem")],
                   check=True, capture_output=True)




def labels_starting(s, root, prefix):
    hits = []
    for node in s._walk(root):
        try:
            if node.getRoleName() == "label" and node.name.startswith(prefix):
                hits.append(node)
        except Exception:
            continue
    return hits


def database(s):
    db = sqlite3.connect(f"file:{s.database}?mode=ro", uri=True)
    db.execute("PRAGMA busy_timeout = 5000")
    return db


def page_line(s, app):
    """The inbox's count line ("2 observations | Page 1 of 1"), or None."""
    lines = [n.name for n in labels_starting(s, app, "") if " | Page " in n.name]
    return lines[0] if lines else None


def search(s, app, text):
    """Narrows the inbox to `text` and waits until the page has been read again
    (its count line changes: every search of the walk changes the count)."""
    show_inbox(s, app)
    before = wait_for(lambda: page_line(s, app), 10, "the inbox's count line")
    field = s.find(app, "text", "Search discovery results")
    if text:
        s.type_into(field, text)
    else:
        s.click(field)
        s._xdotool("key", "ctrl+a", "BackSpace")
        wait_for(lambda: s.text_of(field) == "", 5, "an empty search")
    wait_for(lambda: page_line(s, app) not in (None, before), 10, f"the inbox searched for {text!r}")


def press(s, node):
    """The default action; a reply that comes late on a busy machine is no failure,
    as every press is followed by a wait for its effect."""
    try:
        s.press(node)
    except Exception as e:  # GLib.GError: no reply within the bus's short timeout
        if "Did not receive a reply" not in str(e):
            raise


def visible(s, root, role, name, timeout=10, count=1):
    """Elements of that role and name that are not hidden, also those scrolled out of view
    (the inbox's list is short; its buttons are pressed as assistive technology does)."""
    import pyatspi

    def lookup():
        s.check_running()
        hits = []
        for node in s._walk(root):
            try:
                if node.getRoleName() == role and node.name == name and node.getState().contains(pyatspi.STATE_VISIBLE):
                    hits.append(node)
            except Exception:
                continue
        return hits if len(hits) >= count else None
    return wait_for(lookup, timeout, f"{count} {role} named {name!r}", interval=0.1)


def reveal(s, app, role, name, count=1):
    """Scrolls the inbox's list from its top until `count` elements of that role and name are in view."""
    for attempt in range(40):
        try:
            return visible(s, app, role, name, timeout=0.3, count=count)
        except Failure:
            pass
        box = s.extents(s.find(app, "combo box", "Discovery status filter"))
        s._xdotool("mousemove", str(box.x + 100), str(box.y + box.height + 30))
        if attempt == 0:
            for _ in range(20):
                s._xdotool("click", "4")
        else:
            s._xdotool("click", "5")
        time.sleep(0.15)
    raise Failure(f"no {count} {role} named {name!r} in the inbox's list")


def show_inbox(s, app):
    """Turns the wheel over the overview until the inbox's filters are well on screen."""
    for _ in range(30):
        title = s.extents(s.find(app, "label", "Discovery inbox"))
        if title.y <= 260:
            return
        s._xdotool("mousemove", str(title.x + 40), str(title.y + title.height // 2), "click", "5")
        time.sleep(0.1)
    raise Failure("the inbox stays below the screen")


TYPES = ["All types", "Domain", "Subdomain", "Web page", "DNS address", "DNS record", "TLS certificate",
         "HTTP evidence"]
# What the inbox's rows of each type are titled with ("Review domain: ...").
TYPE_ROWS = {"Domain": "domain: ", "Subdomain": "subdomain-candidate: ", "Web page": "public-endpoint: ",
             "DNS address": "ip-candidate: ", "HTTP evidence": "http-evidence: "}


def expanded(node):
    import pyatspi
    return node.getState().contains(pyatspi.STATE_EXPANDED)


def choose_type(s, app, index):
    """Picks entry `index` of the type filter with the keyboard, as a user of its list would,
    and waits until the inbox lists that type only."""
    show_inbox(s, app)
    combo = s.find(app, "combo box", "Discovery type filter")
    s.click(combo)
    wait_for(lambda: expanded(combo), 5, "the type filter's list to open")
    for _ in range(12):
        s._xdotool("key", "Up")
    for _ in range(index):
        s._xdotool("key", "Down")
    s._xdotool("key", "Return")
    wait_for(lambda: not expanded(combo) and s.text_of(combo) == TYPES[index], 5, f"the filter on {TYPES[index]!r}")
    prefix = TYPE_ROWS.get(TYPES[index])
    if prefix:
        seen = []

        def only_that_type():
            rows = [n.name for n in s._walk(app)
                    if n.getRoleName() == "push button" and n.name.startswith("Review ") and ": " in n.name]
            seen[:] = rows
            return rows and all(r.startswith("Review " + prefix) for r in rows)
        try:
            wait_for(only_that_type, 10, f"the inbox to list {TYPES[index]!r} rows only")
        except Failure:
            raise Failure(f"the inbox lists {seen}")


def open_row(s, app, title, index=0):
    """Opens the evidence of the `index`-th row titled `title` (closing any other)."""
    buttons = reveal(s, app, "push button", "Review " + title, count=index + 1)
    press(s, buttons[index])
    return buttons[index]


def decide(s, app, caption):
    press(s, reveal(s, app, "push button", caption)[-1])


def stored(s, sql, expected, what):
    """Waits until the workspace file answers `sql` with `expected`."""
    def check():
        with database(s) as db:
            return db.execute(sql).fetchall() == expected
    wait_for(check, 10, what, interval=0.2)


def reviewed(s, n):
    stored(s, "SELECT count(*) FROM discovery_reviews", [(n,)], f"{n} stored decisions")


def status_line(s, app, text):
    visible(s, app, "label", text, timeout=15)


def walk(s):
    try:
        steps(s)
    except Failure:
        shots = os.environ.get("PELVO_E2E_SCREENSHOTS")
        if shots:
            subprocess.run(["import", "-window", "root", os.path.join(shots, "failure.png")], check=False)
        raise


def steps(s):
    work = os.environ["PELVO_E2E_DISCOVERY"]
    shots = os.environ.get("PELVO_E2E_SCREENSHOTS")

    def shot(name):
        if shots:
            subprocess.run(["import", "-window", "root", os.path.join(shots, name + ".png")], check=False)

    app = s.application()
    s.close_guide(app)
    s.click(s.find(app, "push button", "Discover from URL"))
    s.find(app, "label", "Start with a public URL")
    start = s.find(app, "push button", "Start discovery")
    if start.getState().contains(__import__("pyatspi").STATE_ENABLED):
        raise Failure("Discover is enabled without a URL")

    # The certificate-transparency option shows its proxy field; unchecked again it goes.
    s.click(s.find(app, "check box", "Query certificate transparency"))
    s.find(app, "text", "Certificate transparency proxy")
    s.click(s.find(app, "check box", "Query certificate transparency"))
    s.gone(app, "text", "Certificate transparency proxy")

    s.type_into(s.find(app, "text", "Discovery URL"), URL)
    hold = open(os.path.join(work, "hold"), "w")
    fcntl.flock(hold, fcntl.LOCK_EX)
    s.click(s.find(app, "push button", "Start discovery"))
    s.find(app, "progress bar", "Discovery progress", timeout=10)
    # The run reports its steps: the percentage moves on from 0.
    wait_for(lambda: [n for n in labels_starting(s, app, "") if n.name.endswith("%") and n.name[:-1].isdigit()
                      and n.name != "0%"], 30, "the run's progress")
    shot("discovery-running")
    fcntl.flock(hold, fcntl.LOCK_UN)
    found = wait_for(lambda: labels_starting(s, app, "Found "), 90, "the run's result")[0]
    if not found.name.endswith("Results saved as pending candidates; none changed your assets."):
        raise Failure(f"the run ended with {found.name!r}")
    s.gone(app, "progress bar", "Discovery progress")
    s.find(app, "label", "Discovery inbox")
    shot("discovery-inbox")

    # Confirm the start domain into a domain record.
    choose_type(s, app, 1)  # Domain
    open_row(s, app, "domain: shop.example.test")
    reveal(s, app, "label", "Confirmation adds a new Domain. No server relationship is inferred.")
    decide(s, app, "Confirm and add")
    reviewed(s, 1)
    status_line(s, app, "Review saved. Confirmed domains appear in Domains; confirmed web pages appear in Bookmarks. "
                        "Existing assets are preserved.")

    # The start page into a web bookmark.
    choose_type(s, app, 3)  # Web page
    open_row(s, app, "public-endpoint: " + URL)
    reveal(s, app, "label", "Confirmation adds a new Site. No server relationship is inferred.")
    decide(s, app, "Confirm and add")
    reviewed(s, 2)

    # www.example.test was seen more than once: the first becomes a domain, the next links to it.
    choose_type(s, app, 2)  # Subdomain
    search(s, app, "www")
    titled = "subdomain-candidate: www.example.test"
    open_row(s, app, titled, 0)
    decide(s, app, "Confirm and add")
    reviewed(s, 3)
    open_row(s, app, titled, 1)
    reveal(s, app, "combo box", "Existing asset for " + titled)
    shot("discovery-link")
    decide(s, app, "Confirm and link")
    reviewed(s, 4)
    status_line(s, app, "Evidence linked. Existing names, notes, visibility and host links were preserved.")
    search(s, app, "")

    # An address: ignored, then sent back for review.
    choose_type(s, app, 4)  # DNS address
    open_row(s, app, "ip-candidate: " + SITE_ADDRESS)
    decide(s, app, "Ignore")
    reviewed(s, 5)
    # The panel shows the ignored state's decisions (read afresh: closed and opened again).
    open_row(s, app, "ip-candidate: " + SITE_ADDRESS)
    open_row(s, app, "ip-candidate: " + SITE_ADDRESS)
    decide(s, app, "Review again")
    reviewed(s, 6)

    # All findings, page by page.
    choose_type(s, app, 0)
    press(s, visible(s, app, "push button", "Next discovery page")[0])
    wait_for(lambda: labels_starting(s, app, "") and [n for n in labels_starting(s, app, "") if " | Page 2 of " in n.name],
             10, "the second page")
    press(s, visible(s, app, "push button", "Previous discovery page")[0])

    # The page's header carries markup: shown as characters, never fetched.
    choose_type(s, app, 7)  # HTTP evidence
    open_row(s, app, "http-evidence: " + URL)
    wait_for(lambda: [n for n in labels_starting(s, app, "Run #") if MARKUP in n.name], 10,
             "the evidence with its markup as text")
    shot("discovery-evidence")
    if os.path.exists(os.path.join(work, "beacon.log")):
        raise Failure("the markup of a discovered header was fetched")

    with database(s) as db:
        statuses = dict(db.execute("SELECT verification_status, count(*) FROM discovery_observations GROUP BY 1"))
        reviews = db.execute("SELECT previous_status, status FROM discovery_reviews ORDER BY id").fetchall()
        domains = sorted(r[0] for r in db.execute("SELECT json_extract(data, '$.name') FROM operational_inventory "
                                                  "WHERE kind = 1"))
        sites = db.execute("SELECT url FROM sites").fetchall()
        links = db.execute("SELECT l.asset_kind, o.value FROM discovery_asset_links l "
                           "JOIN discovery_observations o ON o.id = l.observation_id ORDER BY o.value, o.id").fetchall()
    if statuses.get("confirmed") != 4 or set(statuses) != {"confirmed", "needs-review"}:
        raise Failure(f"unexpected review states: {statuses}")
    expected_reviews = [("needs-review", "confirmed")] * 4 + [("needs-review", "ignored"), ("ignored", "needs-review")]
    if reviews != expected_reviews:
        raise Failure(f"unexpected review history: {reviews}")
    if domains != ["shop.example.test", "www.example.test"]:
        raise Failure(f"unexpected domains: {domains}")
    if sites != [(URL,)]:
        raise Failure(f"unexpected bookmarks: {sites}")
    if links != [("site", URL), ("domain", "shop.example.test"), ("domain", "www.example.test"),
                 ("domain", "www.example.test")]:
        raise Failure(f"unexpected links: {links}")

    # A second run from the inbox, and the window closed while it works.
    fcntl.flock(hold, fcntl.LOCK_EX)
    press(s, visible(s, app, "push button", "Retry URL")[0])
    visible(s, app, "progress bar", "Discovery progress")
    # The inbox answers during the run: a filter reads its page at once.
    choose_type(s, app, 1)
    visible(s, app, "label", "1 observation | Page 1 of 1")
    if not visible(s, app, "progress bar", "Discovery progress", timeout=1):
        raise Failure("the run ended before the window could be closed during it")
    ask_window_to_close(s.app_pid)
    def ended():
        try:
            with open(f"/proc/{s.app_pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            return "reaped"
        return fields if fields[0] in "ZX" else None
    state = wait_for(ended, 20, "PELVO to close during the run")
    # Not reaped yet: its exit status is still there to read.
    if state != "reaped" and len(state) > 49 and int(state[49]) != 0:
        raise Failure(f"PELVO ended with status {int(state[49])} when closed during a run")


def main():
    if os.environ.get("PELVO_E2E_WALK") == "1":
        return run(walk)
    enter_private_network()
    work = tempfile.mkdtemp(prefix="pelvo-e2e-discovery-")
    try:
        certificate(work)
        serve(work)
        os.environ["PELVO_E2E_DISCOVERY"] = work
        # Two runs, one of them held until the window closes, take their time.
        return run(walk, app_env={"CURL_CA_BUNDLE": os.path.join(work, "cert.pem")}, walk_timeout=150)
    finally:
        subprocess.run(["rm", "-rf", work])


if __name__ == "__main__":
    sys.exit(main())
