#!/usr/bin/env python3
"""How the tarvik process ends when the outside world stops it or limits it:
termination signals keep every byte already written, Ctrl+C on a terminal
leaves the terminal as it was with the prompt on a fresh line, and a small
address space or file size limit gives a message instead of a crash.

Usage: process_test.py TARVIK [--sanitized]
(--sanitized: the binary carries the address sanitizer, whose shadow memory
needs an unlimited address space, so the address-space tests are skipped.)
"""
import os
import pty
import resource
import select
import signal
import subprocess
import sys
import tempfile
import termios
import time
import unittest

TARVIK = None
SANITIZED = False

# Writes 100 lines to a data file and 2000 lines to stdout, creates "ready",
# then waits in WAIT (a busy loop, a sleep or a keyboard read).
WRITER = """OPEN "data.txt" FOR OUTPUT AS #1
FOR i = 1 TO 100
  PRINT #1, "line "; i
NEXT
FOR i = 1 TO 2000
  PRINT "out "; i
NEXT
PRINT "partial";
OPEN "ready" FOR OUTPUT AS #2
CLOSE #2
{wait}
"""


def wait_for(path, seconds=20):
    deadline = time.monotonic() + seconds
    while not os.path.exists(path):
        if time.monotonic() > deadline:
            raise AssertionError("the script never got to " + path)
        time.sleep(0.01)


class Scratch(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory(prefix="tarvik_process_")
        self.addCleanup(self.dir.cleanup)

    def path(self, name):
        return os.path.join(self.dir.name, name)

    def script(self, text, name="script.tvk"):
        with open(self.path(name), "w") as f:
            f.write(text)
        return name


class TerminationSignals(Scratch):
    """SIGINT, SIGTERM, SIGHUP and SIGQUIT end the run between statements,
    through the same close path as a normal end."""

    def run_until_signal(self, sig, wait, args):
        name = self.script(WRITER.format(wait=wait))
        proc = subprocess.Popen([TARVIK, *args, name], cwd=self.dir.name, stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            wait_for(self.path("ready"))
            time.sleep(0.05)
            proc.send_signal(sig)
            out, err = proc.communicate(timeout=20)
        finally:
            proc.kill()
        return proc.returncode, out, err

    def test_every_written_byte_arrives(self):
        expected_file = b"".join(b"line %d\r\n" % i for i in range(1, 101))
        expected_out = b"".join(b"out %d\n" % i for i in range(1, 2001)) + b"partial"
        # SLEEP and INPUT wait only outside batch mode.
        cases = [(signal.SIGINT, "DO\nLOOP", ["--batch"], b""),
                 (signal.SIGTERM, "DO\nLOOP", ["--batch"], b""),
                 (signal.SIGHUP, "SLEEP 600000", [], b""),
                 (signal.SIGQUIT, "DO\nLOOP", ["--batch"], b""),
                 (signal.SIGINT, "INPUT a$", [], b"? ")]  # waiting for a line on a pipe
        for sig, wait, args, prompt in cases:
            with self.subTest(signal=sig.name, wait=wait):
                if os.path.exists(self.path("ready")):
                    os.remove(self.path("ready"))
                code, out, err = self.run_until_signal(sig, wait, args)
                self.assertEqual(code, 130 if sig == signal.SIGINT else -sig, err)
                with open(self.path("data.txt"), "rb") as f:
                    self.assertEqual(f.read(), expected_file)
                # All of it, and nothing after the signal.
                self.assertTrue(out.endswith(expected_out + prompt), out[-40:])

    def test_reader_going_away_still_keeps_the_files(self):
        name = self.script('OPEN "data.txt" FOR OUTPUT AS #1\nPRINT #1, "kept"\n'
                           'DO\n  PRINT "more output than anyone reads"\nLOOP\n')
        proc = subprocess.Popen([TARVIK, "--batch", name], cwd=self.dir.name, stdout=subprocess.PIPE)
        proc.stdout.read(1000)
        proc.stdout.close()
        self.assertEqual(proc.wait(timeout=20), -signal.SIGPIPE)
        with open(self.path("data.txt"), "rb") as f:
            self.assertEqual(f.read(), b"kept\r\n")


class Terminal(Scratch):
    """In a pseudo-terminal, the way a learner meets it."""

    def run_in_pty(self, name, keys=b"", limit=None, until=b"? ", then_signal=None):
        pid, master = pty.fork()
        if pid == 0:
            os.chdir(self.dir.name)
            if limit:
                resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
            os.execv(TARVIK, [TARVIK, name])
        before = termios.tcgetattr(master)
        out = b""
        sent = False
        while True:
            ready, _, _ = select.select([master], [], [], 20)
            if not ready:
                os.kill(pid, signal.SIGKILL)
                raise AssertionError("no progress; output so far: %r" % out[-300:])
            try:
                chunk = os.read(master, 4096)
            except OSError:
                break
            if not chunk:
                break
            out += chunk
            if (keys or then_signal) and not sent and until in out:
                time.sleep(0.1)
                if keys:
                    os.write(master, keys)
                else:
                    os.kill(pid, then_signal)
                sent = True
        _, status = os.waitpid(pid, 0)
        after = termios.tcgetattr(master)
        os.close(master)
        return status, out, before, after

    def test_ctrl_c_at_a_prompt_restores_the_terminal_and_ends_the_line(self):
        name = self.script('PRINT "Name";\nINPUT a$\nPRINT "never"\n')
        status, out, before, after = self.run_in_pty(name, keys=b"\x03")
        self.assertTrue(os.WIFEXITED(status), status)
        self.assertEqual(os.WEXITSTATUS(status), 130)
        self.assertNotIn(b"never", out)
        tail = out[out.rindex(b"? "):]
        self.assertIn(b"\n", tail)  # the shell prompt starts on a new line
        self.assertEqual(before[3] & (termios.ICANON | termios.ECHO), after[3] & (termios.ICANON | termios.ECHO))

    def test_a_fatal_signal_still_restores_the_terminal(self):
        name = self.script('k$ = INKEY$\nPRINT "waiting"\nDO\nLOOP\n')
        status, out, before, after = self.run_in_pty(name, until=b"waiting", then_signal=signal.SIGSEGV)
        self.assertTrue(os.WIFSIGNALED(status), status)
        self.assertEqual(os.WTERMSIG(status), signal.SIGSEGV)
        self.assertEqual(before[3] & (termios.ICANON | termios.ECHO), after[3] & (termios.ICANON | termios.ECHO))

    def test_deep_recursion_with_limited_address_space(self):
        if SANITIZED:
            self.skipTest("the address sanitizer needs an unlimited address space")
        # 254 levels of recursion around long expressions, with the keyboard
        # in raw mode: no crash, the terminal as it was.
        chain = " + 1" * 700
        name = self.script('k$ = INKEY$\nPRINT Chain(254)\nx = Chain(300)\n'
                           'FUNCTION Chain(k)\n  IF k <= 0 THEN EXIT FUNCTION\n'
                           '  Chain = Chain(k - 1)' + chain + '\nEND FUNCTION\n')
        status, out, before, after = self.run_in_pty(name, limit=1000000 * 1024)
        self.assertTrue(os.WIFEXITED(status), status)
        self.assertEqual(os.WEXITSTATUS(status), 1)
        self.assertIn(b"177800", out)
        self.assertIn(b"Runtime error: Stack overflow (max recursion depth 255)", out)
        self.assertEqual(before[3] & (termios.ICANON | termios.ECHO), after[3] & (termios.ICANON | termios.ECHO))


class Limits(Scratch):
    def run_limited(self, name, limit_kind, limit):
        def apply():
            resource.setrlimit(limit_kind, (limit, limit))
        return subprocess.run([TARVIK, "--batch", name], cwd=self.dir.name, preexec_fn=apply,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=120)

    def test_file_too_large_is_a_write_error(self):
        name = self.script('OPEN "big.txt" FOR OUTPUT AS #1\nFOR i = 1 TO 100000\n'
                           '  PRINT #1, "a line of text "; i\nNEXT\nPRINT "not reached"\n')
        result = self.run_limited(name, resource.RLIMIT_FSIZE, 64 * 1024)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(result.stdout, b"Write error on file channel # 1: File too large\n")

    def test_huge_script_under_small_address_space(self):
        if SANITIZED:
            self.skipTest("the address sanitizer needs an unlimited address space")
        with open(self.path("huge.tvk"), "w") as f:
            line = "x = 1 + 2 * 3 - 4 / 5 + LEN(\"some text here\")\n"
            f.write(line * (15 * 1024 * 1024 // len(line)))  # within the size a script may have
        result = self.run_limited("huge.tvk", resource.RLIMIT_AS, 400 * 1024 * 1024)
        self.assertEqual(result.returncode, 1, result.stderr[-500:])
        self.assertEqual(result.stdout, b"Out of memory: the script is too large to load\n")


if __name__ == "__main__":
    TARVIK = os.path.abspath(sys.argv[1])
    SANITIZED = "--sanitized" in sys.argv[2:]
    unittest.main(argv=[sys.argv[0], "-v"])
