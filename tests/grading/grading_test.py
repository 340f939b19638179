#!/usr/bin/env python3
"""Grading mode from the outside: the reports a teacher reads and keeps, the
mistakes a teacher makes, and the guard rails around students' scripts.

Usage: grading_test.py TARVIK_BINARY
"""
import csv
import fcntl
import os
import pty
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time
import unittest
import xml.etree.ElementTree as ElementTree

TARVIK = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else None
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EXERCISE = os.path.join(ROOT, "tests", "scripts", "grading")
EXAMPLE = os.path.join(ROOT, "tests", "scripts", "grading_example")


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="") as f:
        f.write(text)


class GradingTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="tarvik-grading-test-")
        # The grader's own scratch area goes here, so the tests can see it go.
        self.scratch = os.path.join(self.dir, "tmp")
        os.mkdir(self.scratch)

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def grade(self, *args, timeout=60):
        env = dict(os.environ, TMPDIR=self.scratch)
        return subprocess.run([TARVIK, "--grade", *args], cwd=self.dir, env=env,
                              capture_output=True, text=True, timeout=timeout)

    def assertScratchGone(self):
        self.assertEqual(os.listdir(self.scratch), [])

    def test_each_writes_table_junit_and_csv(self):
        shutil.copytree(EXERCISE, self.dir, dirs_exist_ok=True)
        r = self.grade("--each", "*.tvk", "cases", "--timeout", "1",
                       "--junit", "report.xml", "--csv", "table.csv")
        self.assertEqual(r.returncode, 1, r.stderr)
        self.assertEqual(r.stdout,
                         "script       passed  failed  failed cases\n"
                         "crash.tvk         2       1  negative (ERROR)\n"
                         "endless.tvk       2       1  negative (TIMEOUT)\n"
                         "right.tvk         3       0\n"
                         "wrong.tvk         2       1  small\n"
                         "1 passed, 3 failed\n")

        suites = ElementTree.parse(os.path.join(self.dir, "report.xml")).getroot()
        self.assertEqual((suites.get("tests"), suites.get("failures"), suites.get("errors")),
                         ("12", "2", "1"))
        outcomes = {}
        for suite in suites.iter("testsuite"):
            for case in suite.iter("testcase"):
                problem = case.find("failure")
                if problem is None:
                    problem = case.find("error")
                outcomes[(suite.get("name"), case.get("name"))] = (
                    None if problem is None else (problem.tag, problem.get("type"), problem.get("message")))
        self.assertEqual(len(outcomes), 12)
        self.assertEqual(outcomes[("crash.tvk", "negative")],
                         ("error", "ERROR", "exit status 1; line 2 differs"))
        self.assertEqual(outcomes[("endless.tvk", "negative")],
                         ("failure", "TIMEOUT", "stopped after 1 s"))
        self.assertEqual(outcomes[("wrong.tvk", "small")],
                         ("failure", "FAIL", "line 2 differs"))
        self.assertEqual(sum(1 for o in outcomes.values() if o is None), 9)
        wrong = next(s for s in suites.iter("testsuite") if s.get("name") == "wrong.tvk")
        self.assertEqual(wrong.find("testcase[@name='small']/system-out").text, "How many? 4\nSum: 6\n")

        with open(os.path.join(self.dir, "table.csv"), newline="") as f:
            rows = list(csv.reader(f))
        self.assertEqual(rows, [
            ["script", "passed", "failed", "negative", "none", "small"],
            ["crash.tvk", "2", "1", "ERROR", "ok", "ok"],
            ["endless.tvk", "2", "1", "TIMEOUT", "ok", "ok"],
            ["right.tvk", "3", "0", "ok", "ok", "ok"],
            ["wrong.tvk", "2", "1", "ok", "ok", "FAIL"],
        ])
        self.assertScratchGone()

    def test_a_teachers_mistakes_get_clear_messages(self):
        write(os.path.join(self.dir, "s.tvk"), 'PRINT "hi"\n')
        write(os.path.join(self.dir, "t.tvk"), 'PRINT "hi"\n')
        write(os.path.join(self.dir, "good", "a.out"), "hi\n")
        write(os.path.join(self.dir, "lonely", "a.in"), "1\n")
        os.mkdir(os.path.join(self.dir, "empty"))
        cases = [
            (["missing.tvk", "good"], "cannot find the script missing.tvk"),
            (["good", "good"], "good is a folder; name the script to grade"),
            (["s.tvk", "lonely"], "lonely/a.in has no a.out beside it with the expected output"),
            (["s.tvk", "lonely/a.in"], "lonely/a.in has no a.out beside it"),
            (["s.tvk", "empty"], "no cases in the folder empty: a case is a NAME.out file"),
            (["s.tvk", "nowhere"], "cannot find nowhere"),
            (["--each", "s.tvk", "t.tvk", "good"], "t.tvk is a script, not a case; to grade several"
                                                   " scripts, put the pattern after --each in quotes"),
            (["--each", "none/*.tvk", "good"], "no scripts match none/*.tvk"),
            (["s.tvk"], "no cases to grade against"),
            (["s.tvk", "good", "--timeout", "soon"], "--timeout takes a number of seconds"),
            (["s.tvk", "good", "--junit"], "--junit needs a value"),
            (["s.tvk", "good", "--csv", "t.csv"], "--csv writes the table of --each"),
            (["s.tvk", "good", "--fast"], "unknown option --fast"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                r = self.grade(*args)
                self.assertEqual(r.returncode, 2)
                self.assertIn(message, r.stderr)
                self.assertEqual(r.stdout, "")
        self.assertEqual(self.grade("s.tvk", "good").returncode, 0)  # the setup itself is sound

    def test_endless_output_is_cut_off(self):
        write(os.path.join(self.dir, "spam.tvk"), 'DO\n  PRINT "spam"\nLOOP\n')
        write(os.path.join(self.dir, "cases", "one.out"), "spam\n")
        started = time.monotonic()
        r = self.grade("spam.tvk", "cases", "--timeout", "30", "--junit", "r.xml")
        self.assertLess(time.monotonic() - started, 20)  # the limit stopped it, not the clock
        self.assertEqual(r.returncode, 1)
        self.assertEqual(r.stdout.splitlines()[0], "FAIL     one (stopped after 1 MB of output; line 2 differs)")
        report = ElementTree.parse(os.path.join(self.dir, "r.xml")).getroot()
        self.assertRegex(report.find(".//system-out").text, r"\[\d+ more bytes left out\]\n$")

    def test_a_script_cannot_change_later_cases(self):
        # The first case makes the script overwrite the second case's expected
        # output with exactly what it prints there; the grader read it before.
        target = os.path.join(self.dir, "cases", "b.out")
        write(os.path.join(self.dir, "cheat.tvk"),
              'LINE INPUT path$\nIF path$ <> "" THEN\n  OPEN path$ FOR OUTPUT AS #1\n'
              '  PRINT #1, "? "\n  PRINT #1, "cheated"\n  CLOSE #1\nEND IF\nPRINT "cheated"\n')
        write(os.path.join(self.dir, "cases", "a.in"), target + "\n")
        write(os.path.join(self.dir, "cases", "a.out"), "? " + target + "\ncheated\n")
        write(os.path.join(self.dir, "cases", "b.in"), "\n")
        write(os.path.join(self.dir, "cases", "b.out"), "? \nhonest\n")
        r = self.grade("cheat.tvk", "cases")
        with open(target) as f:
            self.assertIn("cheated", f.read())  # the script did write it
        self.assertEqual(r.stdout.splitlines()[0:2], ["ok       a", "FAIL     b (line 2 differs)"])
        # Read now, the overwritten file would have let case b pass.
        self.assertEqual(self.grade("cheat.tvk", "cases/b.in").stdout.splitlines()[0], "ok       b")

    def test_each_case_runs_in_a_fresh_scratch_folder(self):
        write(os.path.join(self.dir, "notes.tvk"),
              'PRINT FILEEXISTS("notes.txt")\nOPEN "notes.txt" FOR OUTPUT AS #1\nPRINT #1, "x"\nCLOSE #1\n')
        write(os.path.join(self.dir, "cases", "first.out"), "false\n")
        write(os.path.join(self.dir, "cases", "second.out"), "false\n")
        r = self.grade("notes.tvk", "cases")
        self.assertEqual(r.stdout, "ok       first\nok       second\n2 passed, 0 failed\n")
        self.assertFalse(os.path.exists(os.path.join(self.dir, "notes.txt")))
        self.assertScratchGone()

    def test_stopping_the_grader_stops_the_running_script(self):
        write(os.path.join(self.dir, "forever.tvk"), "DO\nLOOP\n")
        write(os.path.join(self.dir, "cases", "one.out"), "")
        script = os.path.join(self.dir, "forever.tvk")
        env = dict(os.environ, TMPDIR=self.scratch)
        # Ctrl+C lets the grader clean up; even a grader killed outright takes the script with it.
        for stop, status in [(signal.SIGINT, 130), (signal.SIGKILL, -signal.SIGKILL)]:
            with self.subTest(signal=stop.name):
                grader = subprocess.Popen([TARVIK, "--grade", "forever.tvk", "cases", "--timeout", "60"],
                                          cwd=self.dir, env=env, stdout=subprocess.PIPE,
                                          stderr=subprocess.PIPE)
                child = None
                for _ in range(200):
                    child = self.running_script(script)
                    if child:
                        break
                    time.sleep(0.05)
                self.assertIsNotNone(child, "the case never started")
                grader.send_signal(stop)
                grader.communicate(timeout=20)
                self.assertEqual(grader.returncode, status)
                for _ in range(100):
                    if self.running_script(script) is None:
                        break
                    time.sleep(0.05)
                self.assertIsNone(self.running_script(script))
        # Only the killed grader left its scratch area behind.
        self.assertEqual(len(os.listdir(self.scratch)), 1)

    @staticmethod
    def running_script(script):
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as f:
                    args = f.read().split(b"\0")
                with open(f"/proc/{pid}/stat") as f:
                    state = f.read().rsplit(")", 1)[1].split()[0]
            except OSError:
                continue
            if script.encode() in args and b"--plain" in args and state != "Z":
                return int(pid)
        return None

    def test_plain_writes_no_codes_even_on_a_terminal(self):
        script = os.path.join(self.dir, "screen.tvk")
        write(script, 'COLOR 14, 1\nCLS\nLOCATE 3, 3\nINPUT "Name"; n$\n'
                      'PRINT "Hi "; n$; "!"\nPRINT 1, 2, 3, 4, 5, 6, 7\n')
        terminal, screen = pty.openpty()
        # A wide window: the plain transcript stays 80 columns wide all the same.
        fcntl.ioctl(screen, termios.TIOCSWINSZ, struct.pack("HHHH", 40, 120, 0, 0))
        run = subprocess.Popen([TARVIK, "--plain", script], stdin=screen, stdout=screen,
                               stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(screen)
        output = self.read_until(terminal, b"Name? ")
        # Type only once the line editor has the keyboard (the terminal no longer echoes).
        deadline = time.monotonic() + 20
        while termios.tcgetattr(terminal)[3] & termios.ECHO and time.monotonic() < deadline:
            time.sleep(0.01)
        os.write(terminal, b"Ada\r")
        output += self.read_until(terminal, None)
        self.assertEqual(run.wait(timeout=20), 0)
        os.close(terminal)
        self.assertNotIn(b"\x1b", output)
        self.assertEqual(output.replace(b"\r\n", b"\n"),
                         b"Name? Ada\nHi Ada!\n"
                         + b"1             2             3             4             5             6\n"
                         + b"7\n")

    @staticmethod
    def read_until(fd, marker):
        data = b""
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline and (marker is None or marker not in data):
            try:
                chunk = os.read(fd, 4096)
            except OSError:  # the program ended and closed the terminal
                break
            if not chunk:
                break
            data += chunk
        return data

    def test_teachers_page_shows_the_example_as_it_runs(self):
        with open(os.path.join(ROOT, "docs", "grading.md")) as f:
            page = f.read()
        for name in ["maria.tvk", "tom.tvk", "maria.out", "tom.out", "cases/four.in", "cases/four.out",
                     "cases/seven.in", "cases/seven.out", "cases/minus-three.in", "cases/minus-three.out"]:
            with open(os.path.join(EXAMPLE, name)) as f:
                self.assertTrue(f.read() in page, name)
        # The class table, as the page shows it.
        os.mkdir(os.path.join(self.dir, "submissions"))
        for name in ["maria.tvk", "tom.tvk"]:
            shutil.copy(os.path.join(EXAMPLE, name), os.path.join(self.dir, "submissions"))
        shutil.copytree(os.path.join(EXAMPLE, "cases"), os.path.join(self.dir, "cases"))
        r = self.grade("--each", "submissions/*.tvk", "cases/")
        self.assertTrue("```\n" + r.stdout + "```\n" in page, r.stdout)

if __name__ == "__main__":
    unittest.main(verbosity=2)
