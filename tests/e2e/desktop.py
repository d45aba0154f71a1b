"""A private desktop for driving the real program as a user would.

`run(walk)` is the whole test: as the supervisor it starts a virtual X screen
(Xvfb), a private D-Bus session bus and the accessibility bus, then the
program on that screen with a fresh data folder; it runs the walk in a child
process with a deadline, then closes the program's window as a window
manager's close button does and fails unless the program ends with status 0
(a signal or a core fails the walk), and stops everything it started, by
process group, whatever happens. In the child, `Session` finds widgets over AT-SPI by role
and accessible name and drives them with real X input (xdotool). Every wait
is a condition with a deadline.

Each desktop is private (its own display, buses, home, settings, caches,
runtime and temporary folders, all under one folder removed at the end), so
any number of walks run side by side.
"""

import ctypes
import json
import os
import select
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

WALK_TIMEOUT = 45  # seconds for the whole walk, start-up included
# Every deadline, the driver's and the walks', is this many times the figure
# written: those are set on an idle machine, and a walk sharing two busy cores
# with other walks runs several times slower. A deadline only ends a failing
# walk, so a generous one costs a passing walk nothing.
TIME_SCALE = float(os.environ.get("PELVO_E2E_TIME_SCALE") or 4)
# What the page area says while a page's lists are read or the page is made.
LOADING = "Loading\u2026"
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
REQUIRED_TOOLS = {"Xvfb": "xvfb", "dbus-daemon": "dbus", "dbus-send": "dbus", "xdotool": "xdotool"}


class Failure(Exception):
    """A check of the walk failed, or the desktop could not be set up."""


def wait_for(condition, timeout, what, interval=0.05):
    """Returns condition()'s first true value; fails after `timeout` seconds (times TIME_SCALE)."""
    timeout *= TIME_SCALE
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(interval)


def process_ended(pid):
    """Whether the process `pid` is gone (or a zombie not yet collected)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] in ("Z", "X")
    except OSError:
        return True


def click_now(point):
    """Clicks at `point` through the X test extension from this process, and
    returns when the screen has taken the click (no helper program to start)."""
    from Xlib import X, display
    from Xlib.ext import xtest
    d = display.Display()
    try:
        d.screen().root.warp_pointer(*point)
        d.sync()
        xtest.fake_input(d, X.ButtonPress, 1)
        xtest.fake_input(d, X.ButtonRelease, 1)
        d.sync()
        return time.monotonic()
    finally:
        d.close()


def ask_window_to_close(pid, screen=None):
    """Asks every shown window of `pid` to close (WM_DELETE_WINDOW), as its close button would.
    `screen` is the display's name (the walk's own DISPLAY unless given)."""
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
    import close_window as tool
    from Xlib import display
    x = display.Display(screen)
    try:
        windows, protocols, delete = wait_for(lambda: (lambda w: w if w[0] else None)(tool.shown_windows(x, pid)),
                                              10, "the program's window")
        tool.ask_to_close(x, windows, protocols, delete)
    finally:
        x.close()


def missing_prerequisites():
    missing = [f"{tool} (package {package})" for tool, package in REQUIRED_TOOLS.items() if not shutil.which(tool)]
    if not os.access(BUS_LAUNCHER, os.X_OK):
        missing.append(f"{BUS_LAUNCHER} (package at-spi2-core)")
    probe = subprocess.run([sys.executable, "-c", "import pyatspi"], capture_output=True)
    if probe.returncode != 0:
        missing.append("the Python module pyatspi (package python3-pyatspi)")
    return missing


def private_screen_folders():
    """For a walk in a network namespace of its own, and a mount namespace of its
    own with private mounts: the X sockets' folder and the compiled keymaps'
    folder made private too. There every display number looks free, so the
    virtual screen would take over the socket file of a screen outside by the
    same number (a client that connects by the file, as python-xlib does, then
    reaches the wrong one) and share its keymap file. Returns the failed
    command's error, or None."""
    os.makedirs("/tmp/.X11-unix", mode=0o1777, exist_ok=True)
    for step in (["mount", "-t", "tmpfs", "-o", "mode=1777", "tmpfs", "/tmp/.X11-unix"],
                 ["mount", "-t", "tmpfs", "tmpfs", "/var/lib/xkb"]):
        done = subprocess.run(step, capture_output=True, text=True)
        if done.returncode != 0:
            return f"{' '.join(step)}: {done.stderr.strip()}"
    return None


def _die_with_parent():
    # A child outlives a killed supervisor by at most this signal.
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


def _children_of(parent):
    children = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    if int(f.read().rsplit(")", 1)[1].split()[1]) == parent:
                        children.append(int(entry))
            except (OSError, ValueError, IndexError):
                continue
    return children


def _read_line(stream, timeout, what):
    """The first line a child prints on `stream`, within `timeout` seconds (times TIME_SCALE)."""
    deadline = time.monotonic() + timeout * TIME_SCALE
    data = b""
    while b"\n" not in data:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([stream], [], [], left)[0]:
            raise Failure(f"timed out waiting for {what}")
        chunk = os.read(stream.fileno(), 256)
        if not chunk:
            raise Failure(f"{what}: the process ended without answering")
        data += chunk
    return data.split(b"\n", 1)[0].decode().strip()


def _check_status(what, code):
    if code < 0:
        raise Failure(f"{what} ended by signal {signal.Signals(-code).name}")
    if code != 0:
        raise Failure(f"{what} ended with status {code}")


class Desktop:
    """The supervisor's side: the processes of one private desktop."""

    def __init__(self, program, screen=(1240, 800), app_env=None):
        self.program = os.path.abspath(program)
        self.app_env = app_env or {}
        self.screen = screen
        self.children = []  # (name, Popen), each the leader of its own process group
        self.workdir = tempfile.mkdtemp(prefix="pelvo-e2e-")
        self.data_dir = os.path.join(self.workdir, "data")
        self.log_path = os.path.join(self.workdir, "pelvo.log")
        self.screen_log_path = os.path.join(self.workdir, "xvfb.log")
        self.app = None
        self.env = dict(os.environ)
        for key in ("AT_SPI_BUS_ADDRESS", "QML_IMPORT_PATH", "QT_QUICK_BACKEND", "WAYLAND_DISPLAY", "SESSION_MANAGER"):
            self.env.pop(key, None)
        # Nothing of the user's session nor of a desktop beside this one: the
        # file dialogs start in this home, and the accessibility bus keeps its
        # socket in this runtime folder.
        home = os.path.join(self.workdir, "home")
        for key, folder in (("HOME", home), ("XDG_CONFIG_HOME", os.path.join(home, ".config")),
                            ("XDG_CACHE_HOME", os.path.join(home, ".cache")),
                            ("XDG_DATA_HOME", os.path.join(home, ".local", "share")),
                            ("XDG_STATE_HOME", os.path.join(home, ".local", "state")),
                            ("XDG_RUNTIME_DIR", os.path.join(self.workdir, "run")),
                            ("TMPDIR", os.path.join(self.workdir, "tmp"))):
            os.makedirs(folder, mode=0o700, exist_ok=True)
            self.env[key] = folder

    def _start(self, name, argv, env=None, **kwargs):
        process = subprocess.Popen(argv, env=env or self.env, stdin=subprocess.DEVNULL, start_new_session=True,
                                   preexec_fn=_die_with_parent, **kwargs)
        self.children.append((name, process))
        return process

    def start(self):
        # Orphans of the started processes become ours, so none is left behind.
        ctypes.CDLL(None, use_errno=True).prctl(36, 1)  # PR_SET_CHILD_SUBREAPER
        missing = missing_prerequisites()
        if missing:
            raise Failure("missing for the end-to-end test: " + ", ".join(missing)
                          + " (scripts/setup.sh deps installs them)")
        if not os.access(self.program, os.X_OK):
            raise Failure(f"no program at {self.program}")

        # A private session bus: the accessibility bus registers on it.
        bus = self._start("dbus-daemon", ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = _read_line(bus.stdout, 10, "the session bus address")

        # A free display: Xvfb names it once it listens.
        width, height = self.screen
        with open(self.screen_log_path, "wb") as screen_log:
            self.xvfb = self._start("Xvfb", ["Xvfb", "-displayfd", "1", "-screen", "0", f"{width}x{height}x24",
                                             "-nolisten", "tcp", "-noreset"],
                                    stdout=subprocess.PIPE, stderr=screen_log)
        xvfb = self.xvfb
        self.env["DISPLAY"] = ":" + _read_line(xvfb.stdout, 15, "the virtual screen")

        self._start("at-spi-bus-launcher", [BUS_LAUNCHER, "--launch-immediately"],
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(self._accessibility_bus_up, 10, "the accessibility bus", interval=0.1)

        app_env = dict(self.env)
        app_env.update({"PELVO_DATA_DIR": self.data_dir, "QT_QPA_PLATFORM": "xcb",
                        "QT_ACCESSIBILITY": "1", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        app_env.update(self.app_env)
        with open(self.log_path, "wb") as log:
            self.app = self._start("pelvo", [self.program], env=app_env, stdout=log, stderr=subprocess.STDOUT)

    def _accessibility_bus_up(self):
        reply = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                                "org.a11y.Bus.GetAddress"], env=self.env, capture_output=True, text=True, timeout=5)
        return reply.returncode == 0 and "unix:" in reply.stdout

    def program_log(self):
        try:
            with open(self.log_path, encoding="utf-8", errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def screen_report(self):
        """Whether the virtual screen still runs, and what it printed: a walk that lost its
        X connection tells a screen that ended from one that dropped a client."""
        xvfb = getattr(self, "xvfb", None)
        if xvfb is None:
            return ""
        code = xvfb.poll()
        state = "still running" if code is None else f"ended with status {code}"
        try:
            with open(self.screen_log_path, encoding="utf-8", errors="replace") as f:
                printed = f.read()[-4000:]
        except OSError:
            printed = ""
        return f"--- virtual screen: {state} ---\n{printed}"

    def end_program(self, app_pid, ended_by_walk):
        """Closes the program the walk left as a window manager's close button does and
        fails unless it, and every program of the walk that ended by itself, ended with
        status 0 (not by a signal, so no core either)."""
        if not process_ended(app_pid):
            ask_window_to_close(app_pid, self.env["DISPLAY"])
        deadline = time.monotonic() + 30 * TIME_SCALE
        if self.app.pid not in ended_by_walk and self.app.pid != app_pid:
            _check_status("the program the walk started", self._wait_status(self.app.pid, deadline))
        _check_status("the program", self._wait_status(app_pid, deadline))

    def _wait_status(self, pid, deadline):
        """The wait status of `pid`: the supervisor's own child, or one a restart in the
        walk started (handed to the supervisor, the subreaper, when the walk ended).
        Blocks until it ends or the deadline passes."""
        ended_late = f"the program (process {pid}) did not end after its window was closed"
        if pid == self.app.pid:
            try:
                return self.app.wait(max(0.0, deadline - time.monotonic()))
            except subprocess.TimeoutExpired:
                raise Failure(ended_late)
        try:
            # Readable once the process has ended.
            ended = os.pidfd_open(pid)
        except ProcessLookupError:
            ended = None  # already gone: a zombie of ours is still collected below
        try:
            if ended is not None and not select.select([ended], [], [], max(0.0, deadline - time.monotonic()))[0]:
                raise Failure(ended_late)
            _, status = os.waitpid(pid, 0)
        except ChildProcessError:
            raise Failure(f"the exit status of process {pid} cannot be read")
        finally:
            if ended is not None:
                os.close(ended)
        return -os.WTERMSIG(status) if os.WIFSIGNALED(status) else os.WEXITSTATUS(status)

    def close(self):
        for _, process in reversed(self.children):
            # The whole group: the accessibility bus launcher starts its own bus and registry.
            for sig in (signal.SIGTERM, signal.SIGKILL):
                try:
                    os.killpg(process.pid, sig)
                except ProcessLookupError:
                    break
                try:
                    process.wait(3)
                    break
                except subprocess.TimeoutExpired:
                    continue
            if process.stdout:
                process.stdout.close()
        self.children.clear()
        # Helpers whose parent ended first were handed to us (subreaper): collect them.
        deadline = time.monotonic() + 5
        while True:
            try:
                pid, _ = os.waitpid(-1, os.WNOHANG)
            except ChildProcessError:
                break
            if pid == 0:
                if time.monotonic() > deadline:
                    for orphan in _children_of(os.getpid()):
                        os.kill(orphan, signal.SIGKILL)
                time.sleep(0.05)
        shutil.rmtree(self.workdir, ignore_errors=True)


class Session:
    """The walk's side: the accessibility tree and real input on the supervisor's desktop."""

    def __init__(self):
        self.data_dir = os.environ["PELVO_E2E_DATA_DIR"]
        self.screen = tuple(int(n) for n in os.environ.get("PELVO_E2E_SCREEN", "1240x800").split("x"))
        self.database = os.path.join(self.data_dir, "pelvo.db")
        self.app_pid = int(os.environ["PELVO_E2E_APP_PID"])
        # The programs the walk ended as a session's end would (a restart):
        # the others end by closing their window, with status 0.
        self.ended_by_walk = []

    def report_end(self):
        """Tells the supervisor which program the walk left running and which it ended itself."""
        with open(os.environ["PELVO_E2E_END_REPORT"], "w") as f:
            json.dump({"app_pid": self.app_pid, "ended_by_walk": self.ended_by_walk}, f)

    def check_running(self):
        try:
            with open(f"/proc/{self.app_pid}/stat") as f:
                state = f.read().rsplit(")", 1)[1].split()[0]
        except OSError:
            state = "X"
        if state in ("Z", "X"):
            raise Failure("the program has ended")

    def application(self, timeout=20):
        import pyatspi

        from gi.repository import GLib

        def lookup():
            self.check_running()
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                try:
                    app = desktop.getChildAtIndex(i)
                    if app is not None and app.name == "pelvo":
                        return app
                except GLib.GError:
                    # A program that just ended (the one a restart replaced)
                    # can still be listed for a moment.
                    continue
            return None
        app = wait_for(lookup, timeout, "the program on the accessibility bus", interval=0.2)
        # Listening for focus moves from the start: the program sends only the
        # events someone listens for, and learns of a new listener a moment
        # later, so one registered just before a Tab could miss that Tab's move.
        self._focus_moves()
        return app

    @staticmethod
    def _walk(node, depth=0):
        if node is None or depth > 60:
            return
        yield node
        try:
            count = node.childCount
        except Exception:
            return
        for i in range(count):
            try:
                child = node.getChildAtIndex(i)
            except Exception:
                continue
            yield from Session._walk(child, depth + 1)

    def find_all(self, root, role, name):
        import pyatspi
        hits = []
        for node in self._walk(root):
            try:
                if node.getRoleName() == role and node.name == name and node.getState().contains(pyatspi.STATE_SHOWING):
                    hits.append(node)
            except Exception:
                continue
        return hits

    def find(self, root, role, name, timeout=10):
        """The last (topmost: dialogs come last) showing element of that role and name."""
        def lookup():
            self.check_running()
            hits = self.find_all(root, role, name)
            return hits[-1] if hits else None
        return wait_for(lookup, timeout, f"a {role} named {name!r}", interval=0.1)

    def anywhere(self, root, role, name, timeout=10):
        """An element of that role and name, also one scrolled out of view."""
        def lookup():
            self.check_running()
            for node in self._walk(root):
                try:
                    if node.getRoleName() == role and node.name == name:
                        return node
                except Exception:
                    continue
            return None
        return wait_for(lookup, timeout, f"a {role} named {name!r}", interval=0.1)

    def gone(self, root, role, name, timeout=10):
        wait_for(lambda: not self.find_all(root, role, name), timeout, f"no {role} named {name!r}", interval=0.1)

    @staticmethod
    def text_of(node):
        try:
            text = node.queryText()
            return text.getText(0, text.characterCount)
        except Exception:
            return None

    @staticmethod
    def has_focus(node):
        import pyatspi
        try:
            return node.getState().contains(pyatspi.STATE_FOCUSED)
        except Exception:
            return False

    @staticmethod
    def _xdotool(*args):
        subprocess.run(["xdotool", *args], check=True, timeout=10)

    def click(self, node):
        import pyatspi
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        if box.width <= 0 or box.height <= 0:
            raise Failure(f"{node.getRoleName()} {node.name!r} has no area to click")
        self._xdotool("mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2), "click", "1")

    @staticmethod
    def extents(node):
        import pyatspi
        return node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)

    def scroll_up_over(self, node, clicks=10):
        """Turns the wheel up with the pointer over `node` (scrolls its view to the top)."""
        box = self.extents(node)
        self._xdotool("mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2))
        for _ in range(clicks):
            self._xdotool("click", "4")

    def fit_window(self, timeout=10):
        """Makes the program's window as large as the screen (there is no window manager to do it)."""
        width, height = self.screen

        def resized():
            found = subprocess.run(["xdotool", "search", "--pid", str(self.app_pid), "--onlyvisible", "--name", "PELVO"],
                                   capture_output=True, text=True, timeout=10)
            windows = found.stdout.split()
            if not windows:
                return False
            for window in windows:
                self._xdotool("windowmove", window, "0", "0")
                self._xdotool("windowsize", window, str(width), str(height))
            geometry = subprocess.run(["xdotool", "getwindowgeometry", windows[0]], capture_output=True, text=True,
                                      timeout=10).stdout
            return f"Geometry: {width}x{height}" in geometry
        wait_for(resized, timeout, f"the window at {width} x {height}", interval=0.2)

    def close_guide(self, app, timeout=20):
        """A new workspace greets with the guide; closes it."""
        self.click(self.find(app, "push button", "Close guide", timeout=timeout))
        self.gone(app, "push button", "Close guide")

    @staticmethod
    def press(node):
        """The accessibility default action: a button out of view is pressed all the same."""
        node.queryAction().doAction(0)

    def restart_program(self):
        """Ends the program as a session's end would (SIGTERM) and starts it again with the same
        command, environment and log; the supervisor collects it at the end like its own."""
        with open(f"/proc/{self.app_pid}/cmdline", "rb") as f:
            argv = [a.decode() for a in f.read().split(b"\0") if a]
        with open(f"/proc/{self.app_pid}/environ", "rb") as f:
            env = dict(e.decode(errors="replace").split("=", 1) for e in f.read().split(b"\0") if b"=" in e)
        log = os.readlink(f"/proc/{self.app_pid}/fd/1")
        self.ended_by_walk.append(self.app_pid)
        os.kill(self.app_pid, signal.SIGTERM)

        def ended():
            try:
                with open(f"/proc/{self.app_pid}/stat") as f:
                    return f.read().rsplit(")", 1)[1].split()[0] in ("Z", "X")
            except OSError:
                return True
        wait_for(ended, 10, "the program to end")
        with open(log, "ab") as out:
            process = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                                       start_new_session=True)
        self.app_pid = process.pid

    @staticmethod
    def resize_window(width, height):
        """Sets the program's window to `width` x `height` at the screen's top left (there is no window manager)."""
        found = subprocess.run(["xdotool", "search", "--name", "PELVO"], capture_output=True, text=True, timeout=10)
        for window in found.stdout.split():
            subprocess.run(["xdotool", "windowmove", window, "0", "0", "windowsize", window, str(width), str(height)],
                           check=False, timeout=10)

    @staticmethod
    def screenshot(name):
        """Saves the screen as NAME.png in $PELVO_E2E_SCREENSHOTS when that is set (for a person to look at)."""
        folder = os.environ.get("PELVO_E2E_SCREENSHOTS")
        if not folder or not shutil.which("import"):
            return
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["import", "-window", "root", os.path.join(folder, name + ".png")], check=False, timeout=20)

    def asset_page(self, app, name):
        """One of the asset lists under "Assets", which lists them while it is open."""
        if not self.find_all(app, "page tab", name):
            self.click(self.find(app, "page tab", "Assets"))
        self.click(self.find(app, "page tab", name))

    def showing_text(self, app, text):
        """Whether any showing element's name holds the text."""
        import pyatspi
        for node in self._walk(app):
            try:
                if text in (node.name or "") and node.getState().contains(pyatspi.STATE_SHOWING):
                    return True
            except Exception:
                continue
        return False

    def shows(self, app, text, timeout=20):
        """Waits until something showing names the text."""
        wait_for(lambda: self.showing_text(app, text), timeout, f"something showing {text!r}")

    def page_loaded(self, app, role, name, timeout, what):
        """Waits until the page shows the `role` named `name`, one of its own
        elements (none shows while its lists are read or while it is made),
        and "Loading\u2026" has gone. The label's absence alone says nothing:
        right after a click or a start the page may not have begun to load,
        and a quick read ends before the label was ever seen."""
        wait_for(lambda: self.find_all(app, role, name) and not self.find_all(app, "label", LOADING), timeout,
                 f"{what} to finish loading")

    def restart_on(self, page):
        """Stores the page the workspace restores, starts the program again and waits for the page's lists."""
        with sqlite3.connect(self.database, timeout=10) as db:
            db.execute("INSERT OR REPLACE INTO app_settings(key, value) VALUES ('workspace_page', ?1)", (str(page),))
        self.restart_program()
        app = self.application()
        # The window shows, with its sidebar, from the start: a page restored
        # with its lists read after that says so from its first frame.
        self.page_loaded(app, "page tab", "Overview", 20, f"page {page}")
        return app

    def hosts_of(self, name):
        """The names of the servers the workspace file says the record `name` is hosted on."""
        with sqlite3.connect(self.database, timeout=10) as db:
            return [n for (n,) in db.execute(
                "SELECT s.name FROM operational_inventory i JOIN operational_hosts h ON h.inventory_id = i.id "
                "JOIN server_records s ON s.id = h.server_id WHERE json_extract(i.data, '$.name') = ? "
                "ORDER BY s.name", (name,))]

    def tab_to(self, node, what, presses=40):
        """Presses Tab until `node` has the focus, each press once the focus has moved."""
        for _ in range(presses):
            if self.has_focus(node):
                return
            moved = self._focus_moves()
            self._xdotool("key", "Tab")
            self._wait_focus_move(moved, what)
            if self.has_focus(node):
                return
        raise Failure(f"Tab never reached {what}")

    def _focus_moves(self):
        """How many times the focus has moved since the walk first asked; the
        program's focus events are counted as they come."""
        if not hasattr(self, "_moves"):
            import pyatspi
            self._moves = [0]

            def moved(event):
                if event.detail1:
                    self._moves[0] += 1

            self._focus_listener = moved
            pyatspi.Registry.registerEventListener(moved, "object:state-changed:focused")
        return self._moves[0]

    def _wait_focus_move(self, since, what, timeout=10):
        """Runs the accessibility events until the focus has moved past `since`."""
        from gi.repository import GLib
        context = GLib.MainContext.default()
        expired = []
        limit = GLib.timeout_add(int(timeout * TIME_SCALE * 1000), lambda: expired.append(True) and False)
        while self._moves[0] == since and not expired:
            context.iteration(True)
        if expired:
            raise Failure(f"a Tab press towards {what} moved the focus nowhere")
        GLib.source_remove(limit)

    def stored_page(self):
        """The page the workspace file says the window restores, or None."""
        with sqlite3.connect(self.database, timeout=10) as db:
            row = db.execute("SELECT value FROM app_settings WHERE key = 'workspace_page'").fetchone()
            return row[0] if row else None

    def save_as(self, app, suggested, path):
        """In the open save dialog, types the name of `path` over the file name field holding
        `suggested` and presses Save."""
        self.find(app, "push button", "Save")
        fields = [f for f in self.find_all(app, "text", "File name") if self.text_of(f) == suggested]
        if not fields:
            raise Failure("the save dialog shows no field named \"File name\" holding the suggested name")
        self.type_into(fields[-1], os.path.basename(path))
        self.click(self.find(app, "push button", "Save"))

    def step_combo_to(self, combo, entry, steps=60):
        """Moves the closed combo box with the keyboard until it shows `entry` (each step is a choice)."""
        self.click(combo)
        self._xdotool("key", "Escape")
        wait_for(lambda: self.has_focus(combo), 5, f"the focus in {combo.name!r}")
        for direction in ("Up", "Down"):
            for _ in range(steps):
                shown = self.text_of(combo)
                if shown == entry:
                    return
                self._xdotool("key", direction)
                try:
                    wait_for(lambda: self.text_of(combo) != shown, 1, "the next entry")
                except Failure:
                    break
        raise Failure(f"{combo.name!r} offers no {entry!r}")

    def type_into(self, field, text, timeout=5):
        """Clicks the field, selects what it holds, types `text` over it and waits until the field shows it."""
        self.click(field)
        wait_for(lambda: self.has_focus(field), timeout, f"the focus in {field.name!r}")
        self._xdotool("key", "ctrl+a")
        self._xdotool("type", "--delay", "15", text)
        wait_for(lambda: self.text_of(field) == text, timeout,
                 f"{field.name!r} to read {text!r} (it reads {self.text_of(field)!r})")


def run(walk, app_env=None, screen=(1240, 800), walk_timeout=WALK_TIMEOUT, screens=None):
    """The test's entry point: `script.py PROGRAM`; exit status 0 when the walk passes.
    `app_env` is added to the program's environment; `screen` is the virtual screen's size.
    With several `screens` the walk runs once on each, on a fresh desktop with a fresh
    workspace."""
    if os.environ.get("PELVO_E2E_WALK") == "1":
        try:
            session = Session()
            walk(session)
            session.report_end()
            return 0
        except Failure as failure:
            print(f"FAILED: {failure}", file=sys.stderr)
            shot = os.environ.get("PELVO_E2E_FAILURE_SHOT")
            if shot and shutil.which("import"):
                subprocess.run(["import", "-window", "root", shot], timeout=20)
            return 1

    if len(sys.argv) != 2:
        print(f"usage: {sys.argv[0]} PROGRAM", file=sys.stderr)
        return 2
    # ctest ends a test that overruns with SIGTERM: clean up all the same.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    if os.environ.get("PELVO_E2E_SCREENS"):
        screens = [tuple(int(n) for n in size.split("x")) for size in os.environ["PELVO_E2E_SCREENS"].split(",")]
    for one in screens or (screen,):
        code = _run_once(walk, app_env, one, walk_timeout)
        if code != 0:
            return code
    return 0


def _run_once(walk, app_env, screen, walk_timeout):
    started = time.monotonic()
    desktop = Desktop(sys.argv[1], screen=screen, app_env=app_env)
    try:
        desktop.start()
        end_report = os.path.join(desktop.workdir, "walk-end.json")
        walker_env = dict(desktop.env, PELVO_E2E_WALK="1", PELVO_E2E_DATA_DIR=desktop.data_dir,
                          PELVO_E2E_END_REPORT=end_report,
                          PELVO_E2E_APP_PID=str(desktop.app.pid), PELVO_E2E_SCREEN=f"{screen[0]}x{screen[1]}")
        # Screenshots go to a folder of the walk's own, as walks run side by side.
        name = os.path.splitext(os.path.basename(sys.argv[0]))[0]
        for key in ("PELVO_E2E_SHOTS", "PELVO_E2E_SCREENSHOTS"):
            if walker_env.get(key):
                walker_env[key] = os.path.join(os.path.abspath(walker_env[key]), name)
                os.makedirs(walker_env[key], exist_ok=True)
        if walker_env.get("PELVO_E2E_FAILURE_SHOT"):
            stem, ext = os.path.splitext(os.path.abspath(walker_env["PELVO_E2E_FAILURE_SHOT"]))
            walker_env["PELVO_E2E_FAILURE_SHOT"] = f"{stem}-{name}{ext or '.png'}"
        walker = desktop._start("walk", [sys.executable, os.path.abspath(sys.argv[0]), desktop.program],
                                env=walker_env)
        try:
            code = walker.wait(walk_timeout * TIME_SCALE)
        except subprocess.TimeoutExpired:
            raise Failure(f"the walk took longer than {walk_timeout * TIME_SCALE:g} s")
        if code != 0:
            raise Failure(f"the walk failed (status {code})")
        with open(end_report) as f:
            end = json.load(f)
        desktop.end_program(end["app_pid"], end["ended_by_walk"])
        print(f"passed at {screen[0]} x {screen[1]} in {time.monotonic() - started:.1f} s")
        return 0
    except Failure as failure:
        print(f"FAILED at {screen[0]} x {screen[1]}: {failure}", file=sys.stderr)
        log = desktop.program_log()
        if log:
            print("--- program output ---\n" + log, file=sys.stderr)
        print(desktop.screen_report(), file=sys.stderr)
        return 1
    finally:
        desktop.close()
