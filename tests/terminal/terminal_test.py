#!/usr/bin/env python3
"""Runs the interpreter on a real pseudo-terminal and checks what a user sees.

Usage: terminal_test.py TARVIK CASE. The cases:
  ends_at_once   no key wait after a run, --help or a missing file; the
                 terminal's own colours; the terminal modes restored
  resize         a resized window changes zones, TAB and LOCATE bounds
  line_editing   editing keys and Up across wrapped rows, on tmux's screen
"""
import fcntl
import os
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import termios
import time

TARVIK = os.path.abspath(sys.argv[1])
SCRATCH = tempfile.mkdtemp(prefix="tarvik_terminal_")


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def script(name, text):
    path = os.path.join(SCRATCH, name)
    with open(path, "w") as f:
        f.write(text)
    return path


def set_window(fd, rows, columns):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))


class PtyRun:
    """The interpreter with a pseudo-terminal as its terminal, stdin and stdout."""

    def __init__(self, args, rows=24, columns=80):
        self.fd, slave = os.openpty()
        set_window(self.fd, rows, columns)
        self.modes = termios.tcgetattr(self.fd)
        self.process = subprocess.Popen(
            [TARVIK] + args, cwd=SCRATCH, stdin=slave, stdout=slave, stderr=slave,
            start_new_session=True, preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        os.close(slave)
        self.output = b""
        self.status = None

    def read_until(self, pattern, timeout=10):
        deadline = time.time() + timeout
        while pattern not in self.output:
            if not self._read(deadline - time.time()):
                fail("waited for %r; got %r" % (pattern, self.output))

    def _read(self, timeout):
        if timeout <= 0 or not select.select([self.fd], [], [], timeout)[0]:
            return False
        try:
            data = os.read(self.fd, 4096)
        except OSError:  # the other side closed
            return False
        self.output += data
        return bool(data)

    def send(self, keys):
        os.write(self.fd, keys)

    def wait_exit(self, timeout=10):
        """Reads to the end; fails if the process is still running after timeout."""
        deadline = time.time() + timeout
        while self.process.poll() is None:
            if time.time() > deadline:
                self.process.kill()
                fail("still running after %ss (waiting for a key?); output %r" % (timeout, self.output))
            self._read(0.05)
        while self._read(0.1):
            pass
        if termios.tcgetattr(self.fd) != self.modes:
            fail("terminal modes not restored")
        os.close(self.fd)
        return self.process.returncode


def ends_at_once():
    hello = script("hello.tvk", 'PRINT "Hi"; 3\nCOLOR 14\nPRINT "yellow"\n')
    cases = [
        ([hello], 0),
        (["--help"], 0),
        (["missing.tvk"], 1),
        (["--bogus", hello], 2),
        ([], 0),
    ]
    for args, expected in cases:
        run = PtyRun(args)
        status = run.wait_exit()
        if status != expected:
            fail("%s: exit status %s, expected %s" % (args, status, expected))
    # The run from the first case, once more, for its colours: the terminal's
    # own foreground and background for 7 on 0, never a forced black.
    run = PtyRun([hello])
    run.wait_exit()
    out = run.output
    for wanted in [b"\x1b[96;49mTarvik v0.8.3", b"\x1b[39mHi\x1b[93m3\x1b[39m",
                   b"\x1b[93myellow", b"\x1b[92m\r\nExecution complete."]:
        if wanted not in out:
            fail("%r not in %r" % (wanted, out))
    if b"40m" in out or b"37m" in out:
        fail("grey or black forced: %r" % out)
    if not out.endswith(b"\x1b[0m"):
        fail("the terminal is not left in its default colours: %r" % out)


def resize():
    path = script("resize.tvk", "\n".join([
        'LINE INPUT "> ", a$',
        'PRINT "a", "b", "c", "d"',
        'PRINT TAB(50); "x"',
        'LOCATE 1, 60',
        'PRINT "end"',
        'LINE INPUT "> ", a$',
        'PRINT TAB(50); "x"',
        ""]))
    run = PtyRun([path], columns=80)
    run.read_until(b"> ")
    set_window(run.fd, 24, 40)
    run.send(b"go\r")
    run.read_until(b"end")
    run.read_until(b"end\r\n> ")
    set_window(run.fd, 24, 100)
    run.send(b"\r")
    run.wait_exit()
    text = run.output.decode().replace("\r", "")
    after = text[text.index("> go\n") + 5:]
    expected = ("a" + " " * 13 + "b" + " " * 13 + "c\n"   # the next zone, 42, is past 40
                "d\n" +
                " " * 9 + "x\n"                           # TAB(50) in 40 columns is column 10
                "end\n"                                   # no cursor move to column 60
                "> \n" +
                " " * 49 + "x\n")                         # 100 columns again
    if not after.startswith(expected):
        fail("after resizing got %r, expected %r" % (after, expected))


class Tmux:
    """A tmux server of our own with one window, for a real terminal screen."""

    def __init__(self, command, columns, rows):
        self.socket = os.path.join(SCRATCH, "tmux.sock")
        self.run("-f", "/dev/null", "new-session", "-d", "-x", str(columns), "-y", str(rows), command)
        self.run("set-option", "-g", "window-size", "manual")

    def run(self, *args):
        return subprocess.run(["tmux", "-S", self.socket] + list(args), check=True,
                              capture_output=True, text=True).stdout

    def screen(self):
        return self.run("capture-pane", "-p").rstrip("\n").split("\n")

    def wait_for(self, predicate, what, timeout=10):
        deadline = time.time() + timeout
        while True:
            rows = self.screen()
            if predicate(rows):
                return rows
            if time.time() > deadline:
                fail("waited for %s; the screen shows:\n%s" % (what, "\n".join(rows)))
            time.sleep(0.05)

    def keys(self, *keys):
        self.run("send-keys", "-t", "0", *keys)

    def close(self):
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], capture_output=True)


def wrapped(text, width):
    return [text[i:i + width] for i in range(0, max(len(text), 1), width)]


def line_editing():
    if not shutil.which("tmux"):
        fail("tmux is needed (scripts/install-deps --tests installs it)")
    path = script("edit.tvk", 'LINE INPUT "Name? ", a$\nPRINT "["; a$; "]"\n'
                              'LINE INPUT "Again? ", b$\nPRINT "["; b$; "]"\n')
    done = os.path.join(SCRATCH, "done")
    # The shell records the terminal modes before and after the run.
    command = "stty -g > before; %s %s; echo $? > status; stty -g > after; touch %s; sleep 60" % (
        TARVIK, path, done)
    tmux = Tmux("cd %s && %s" % (SCRATCH, command), columns=20, rows=30)
    try:
        tmux.wait_for(lambda rows: any("Name?" in row for row in rows), "the first prompt")
        typed = "abcdefghijklmnopqrstuvwxyz0123"
        tmux.keys("-l", typed)
        # Over the row boundary and back: insert, delete before and at the cursor.
        tmux.keys("Home", "Right", "Right", "X", "End", "Left", "Left", "Left", "Left",
                  "Left", "BSpace", "BSpace", "DC", "Home", "DC")
        text = "bXcdefghijklmnopqrstuvw0123"
        start = next(i for i, row in enumerate(tmux.screen()) if row.startswith("Name?"))
        want = wrapped("Name? " + text, 20)
        tmux.wait_for(lambda rows: rows[start:start + len(want)] == want, "the edited line " + repr(want))
        tmux.keys("Enter")
        result = wrapped("[" + text + "]", 20)
        tmux.wait_for(lambda rows: rows[start + len(want):start + len(want) + len(result)] == result,
                      "the stored text " + repr(result))
        # Up brings the line back; the window widens while it is edited.
        tmux.wait_for(lambda rows: any(row.startswith("Again?") for row in rows), "the second prompt")
        tmux.keys("Up")
        tmux.wait_for(lambda rows: sum(row.endswith("w0123") for row in rows) == 2, "the recalled line")
        tmux.run("resize-window", "-x", "30", "-y", "30")
        time.sleep(0.3)
        tmux.keys("Home", "Z", "End", "!", "Enter")
        final = "[Z" + text + "!]"
        tmux.wait_for(lambda rows: os.path.exists(done), "the end of the run")
        rows = tmux.screen()
        joined = "".join(row.ljust(30) for row in rows)
        again = "Again? Z" + text + "!"
        if again not in joined.replace(" " * 30, ""):
            fail("the edited line is not on the screen as typed: %s" % "\n".join(rows))
        if not any(row.startswith(final[:30]) for row in rows):
            fail("expected %r on the screen:\n%s" % (final, "\n".join(rows)))
        with open(os.path.join(SCRATCH, "status")) as f:
            if f.read().strip() != "0":
                fail("exit status not 0")
        with open(os.path.join(SCRATCH, "before")) as b, open(os.path.join(SCRATCH, "after")) as a:
            if b.read() != a.read():
                fail("terminal modes not restored")
    finally:
        tmux.close()


CASES = {"ends_at_once": ends_at_once, "resize": resize, "line_editing": line_editing}

if __name__ == "__main__":
    try:
        CASES[sys.argv[2]]()
    finally:
        shutil.rmtree(SCRATCH, ignore_errors=True)
    print("ok")
