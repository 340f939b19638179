#!/usr/bin/env python3
"""Runs the examples of the Markdown pages in docs/ and compares their output.

Every example shown in the documentation is a test, so a page can never show
output that the interpreter no longer gives. The convention, written for the
people who edit the pages (docs/README.md says the same):

  ```basic                   a program ...
  ```input                   ... optionally the lines typed at its INPUTs ...
  ```output                  ... and exactly what it prints.

  * A ```basic block must be followed (blank lines between are fine) by an
    ```output block, or by an ```input block and then an ```output block.
    The program runs in a fresh scratch folder as `tarvik --batch example.tvk`.
    With an ```input block it runs as `tarvik --plain example.tvk` instead,
    the input piped to it, so the output shows each typed line after its
    prompt, as on the screen.
  * Only standard output is compared (location lines and hints go to
    standard error). Spaces and tabs at the ends of lines are ignored, since they
    cannot be seen on the page; everything else must match byte for byte.
  * Words after the block's language name change the rules:
      ```basic norun         a fragment: shown, never run, no output follows.
      ```basic pending       runs once behaviour still being built lands;
                             until then its test is registered but disabled.
      ```basic file=NAME     the program's file name (default example.tvk).
      ```output exit=N       the exit status the run must end with (default 0).
  * Any other fenced block with file=NAME (```text file=scores.txt, or a
    ```basic file=lib.tvk that no output block follows) is a helper file: it
    is written, under that name, into the scratch folder of every later
    example on the same page.
  * A ```terminal block is a transcript: each line starting with "$ " is a
    shell command, run in the scratch folder with `tarvik` standing for the
    interpreter under test; the lines up to the next "$ " are what it prints
    (standard output and standard error together). `echo $?` shows the exit
    status of the command before it. ```terminal norun and ```terminal
    pending work as for programs.

The pages cannot go stale in two more ways, checked by `check`: every link
to a page or a heading (page.md, #anchor, page.md#anchor) must lead to one,
and the index of the reference must name every reserved word and every
built-in function and constant of the interpreter (read from its own tables
in src/).

Usage:
  doc_examples.py list PAGE...                  one test name per line
  doc_examples.py run TARVIK PAGE NAME          run one example
  doc_examples.py check SRC REFERENCE PAGE...   links and names
  doc_examples.py update TARVIK PAGE...         rewrite output blocks from
      the interpreter (a writing aid: read every change before committing it)
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

FENCE = re.compile(r"^(`{3,})(.*)$")
TIMEOUT_SECONDS = 20
MARK = "\x1eTARVIK-DOC-MARK"


class PageError(Exception):
    pass


class Block:
    def __init__(self, lang, words, text, line, start, end):
        self.lang = lang          # "basic", "output", ...
        self.words = words        # the other words of the info string
        self.text = text          # the content, every line ending in "\n"
        self.line = line          # 1-based line of the opening fence
        self.start = start        # index of the first content line
        self.end = end            # index of the closing fence line

    def option(self, key):
        for word in self.words:
            if word.startswith(key + "="):
                return word[len(key) + 1:]
        return None

    def flag(self, word):
        return word in self.words


class Example:
    def __init__(self, name, kind, program, input_block, output, helpers):
        self.name = name
        self.kind = kind          # "program" or "terminal"
        self.program = program
        self.input = input_block
        self.output = output
        self.helpers = helpers    # (file name, text) pairs written first

    @property
    def pending(self):
        return self.program.flag("pending")


def read_blocks(lines):
    """Fenced blocks and the heading above each, in page order."""
    blocks, heading, i = [], "", 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("#"):
            heading = line.lstrip("#").strip()
        m = FENCE.match(line)
        if not m:
            i += 1
            continue
        fence, info = m.group(1), m.group(2).split()
        j = i + 1
        while j < len(lines) and not lines[j].startswith(fence):
            j += 1
        if j == len(lines):
            raise PageError(f"line {i + 1}: code block never closed")
        lang = info[0] if info else ""
        block = Block(lang, info[1:], "".join(lines[i + 1:j]), i + 1, i + 1, j)
        blocks.append((heading, block, i))
        i = j + 1
    return blocks


def slug(heading):
    text = re.sub(r"[^a-z0-9]+", "-", heading.lower()).strip("-")
    return text or "top"


def only_blank_between(lines, a, b):
    return all(not lines[k].strip() for k in range(a, b))


KNOWN_WORDS = {
    "basic": {"norun", "pending", "file"},
    "terminal": {"norun", "pending"},
    "input": set(),
    "output": {"exit"},
}


def check_words(block):
    allowed = KNOWN_WORDS.get(block.lang)
    if allowed is None:
        return
    for word in block.words:
        key = word.split("=", 1)[0]
        if key not in allowed:
            raise PageError(f"line {block.line}: unknown word '{word}' after ```{block.lang}")


def examples_of(path):
    try:
        return read_examples(path)
    except PageError as e:
        raise PageError(f"{path}: {e}") from None


def read_examples(path):
    with open(path, encoding="utf-8") as f:
        lines = f.readlines()
    page = os.path.splitext(os.path.basename(path))[0]
    blocks = read_blocks(lines)
    examples, helpers, used = [], [], set()
    per_heading = {}
    k = 0
    while k < len(blocks):
        heading, block, _ = blocks[k]
        check_words(block)
        follows = []   # the blocks directly after this one, blank lines allowed
        prev_end = block.end
        for heading2, nxt, _ in blocks[k + 1:k + 3]:
            if not only_blank_between(lines, prev_end + 1, nxt.line - 1):
                break
            follows.append(nxt)
            prev_end = nxt.end
        if block.lang in ("basic", "terminal") and not block.flag("norun"):
            input_block = None
            rest = follows
            if block.lang == "basic" and rest and rest[0].lang == "input":
                input_block, rest = rest[0], rest[1:]
            output = rest[0] if rest and rest[0].lang == "output" else None
            if block.lang == "basic" and output is None and block.option("file"):
                if input_block is not None:
                    raise PageError(f"line {block.line}: an input block needs an output block after it")
                helpers.append((block.option("file"), block.text))
                k += 1
                continue
            if block.lang == "basic" and output is None:
                raise PageError(f"line {block.line}: a basic block needs an output block after it "
                                "(or the word norun, or file=NAME for a helper file)")
            if output is not None:
                check_words(output)
            if input_block is not None:
                check_words(input_block)
            base = f"doc/{page}/{slug(heading)}"
            count = per_heading.get(base, 0) + 1
            per_heading[base] = count
            name = base if count == 1 else f"{base}-{count}"
            if name in used:
                raise PageError(f"line {block.line}: two examples named {name}")
            used.add(name)
            examples.append(Example(name, "program" if block.lang == "basic" else "terminal",
                                    block, input_block, output, list(helpers)))
            k += 1 + (input_block is not None) + (output is not None)
            continue
        if block.lang in ("input", "output"):
            raise PageError(f"line {block.line}: ```{block.lang} block without a program before it")
        if block.option("file"):
            helpers.append((block.option("file"), block.text))
        k += 1
    return examples


# ---- running ---------------------------------------------------------------

def strip_line_ends(text):
    return "\n".join(line.rstrip(" \t") for line in text.split("\n"))


def normalise(text):
    if text and not text.endswith("\n"):
        text += "\n"
    return strip_line_ends(text)


def write_helpers(example, folder):
    for name, text in example.helpers:
        target = os.path.join(folder, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)


def run_program(tarvik, example, folder):
    name = example.program.option("file") or "example.tvk"
    with open(os.path.join(folder, name), "w", encoding="utf-8", newline="\n") as f:
        f.write(example.program.text)
    if example.input is None:
        args, stdin = [tarvik, "--batch", name], b""
    else:
        args, stdin = [tarvik, "--plain", name], example.input.text.encode()
    done = subprocess.run(args, cwd=folder, input=stdin, capture_output=True,
                          timeout=TIMEOUT_SECONDS)
    return (done.stdout.decode("utf-8", "replace"), done.returncode,
            done.stderr.decode("utf-8", "replace"))


def split_transcript(text):
    """(command, shown output) pairs of a ```terminal block."""
    steps = []
    for line in text.splitlines(keepends=True):
        if line.startswith("$ "):
            steps.append([line[2:].rstrip("\n"), ""])
        elif steps:
            steps[-1][1] += line
        elif line.strip():
            raise PageError("a terminal block must start with a '$ ' command line")
    return steps


def run_transcript(tarvik, example, folder):
    """Runs the commands in one shell; returns the transcript as it ran."""
    bin_dir = tempfile.mkdtemp(prefix="tarvik-bin-")
    try:
        os.symlink(os.path.abspath(tarvik), os.path.join(bin_dir, "tarvik"))
        steps = split_transcript(example.program.text)
        script = ""
        for command, _ in steps:
            # Each command's output ends with a mark; $? survives the mark.
            # A command's own "< file" wins over the group's /dev/null.
            script += f"{{ {command}\n}} 2>&1 </dev/null\n__s=$?; printf '{MARK}\\n'; (exit $__s)\n"
        env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ.get("PATH", ""))
        done = subprocess.run(["sh", "-c", script], cwd=folder, capture_output=True,
                              timeout=TIMEOUT_SECONDS, env=env)
        pieces = done.stdout.decode("utf-8", "replace").split(MARK + "\n")
        shown = ""
        for (command, _), piece in zip(steps, pieces):
            shown += f"$ {command}\n" + (normalise(piece) if piece else "")
        return shown, 0, done.stderr.decode("utf-8", "replace")
    finally:
        shutil.rmtree(bin_dir, ignore_errors=True)


def actual_output(tarvik, example):
    tarvik = os.path.abspath(tarvik)
    folder = tempfile.mkdtemp(prefix="tarvik-doc-")
    try:
        write_helpers(example, folder)
        if example.kind == "terminal":
            return run_transcript(tarvik, example, folder)
        return run_program(tarvik, example, folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def expected_of(example):
    if example.kind == "terminal":
        return normalise(example.program.text), 0
    exit_word = example.output.option("exit")
    return normalise(example.output.text), int(exit_word) if exit_word else 0


def run_one(tarvik, page, name):
    found = [e for e in examples_of(page) if e.name == name]
    if not found:
        print(f"no example named {name} in {page}")
        return 1
    example = found[0]
    expected, expected_code = expected_of(example)
    out, code, err = actual_output(tarvik, example)
    actual = normalise(out)
    ok = True
    if actual != expected:
        ok = False
        print(f"{page}, line {example.program.line}: the output differs from the page.")
        import difflib
        for line in difflib.unified_diff(expected.splitlines(keepends=True),
                                         actual.splitlines(keepends=True),
                                         "shown on the page", "printed by tarvik"):
            sys.stdout.write(line)
    if code != expected_code:
        ok = False
        print(f"{page}, line {example.program.line}: exit status {code}, the page says {expected_code}")
    if not ok and err:
        print("standard error:\n" + err)
    return 0 if ok else 1


def update(tarvik, pages):
    """Rewrites the output blocks (and transcripts) with what the interpreter prints."""
    for page in pages:
        with open(page, encoding="utf-8") as f:
            lines = f.readlines()
        changes = []
        for example in examples_of(page):
            if example.pending:
                continue
            out, code, _ = actual_output(tarvik, example)
            if example.kind == "terminal":
                changes.append((example.program, out))
                continue
            changes.append((example.output, normalise(out)))
            words = [w for w in example.output.words if not w.startswith("exit=")]
            if code != 0:
                words.append(f"exit={code}")
            fence = FENCE.match(lines[example.output.line - 1]).group(1)
            lines[example.output.line - 1] = fence + " ".join(["output"] + words) + "\n"
        for block, text in sorted(changes, key=lambda c: -c[0].start):
            text = strip_line_ends(text)
            lines[block.start:block.end] = text.splitlines(keepends=True)
        with open(page, "w", encoding="utf-8") as f:
            f.writelines(lines)


# ---- links and names ---------------------------------------------------------

def anchor_of(heading):
    """The anchor GitHub gives a heading."""
    text = re.sub(r"[^\w\- ]", "", heading.strip().lower())
    return text.replace(" ", "-")


def anchors_of(lines):
    seen, anchors, in_code = {}, set(), False
    for line in lines:
        if FENCE.match(line):
            in_code = not in_code
        if in_code or not line.startswith("#"):
            continue
        base = anchor_of(line.lstrip("#"))
        count = seen.get(base, 0)
        seen[base] = count + 1
        anchors.add(base if count == 0 else f"{base}-{count}")
    return anchors


def prose_of(lines):
    """The page without its code blocks."""
    out, in_code = [], False
    for line in lines:
        if FENCE.match(line):
            in_code = not in_code
            continue
        if not in_code:
            out.append(line)
    return "".join(out)


def interpreter_names(src):
    """Reserved words, built-in functions and constants, from the sources."""
    with open(os.path.join(src, "parser", "parser.cpp"), encoding="utf-8") as f:
        text = f.read()
    start = text.index("kReservedWords")
    reserved = set(re.findall(r'"([a-z$]+)"', text[start:text.index("};", start)]))
    builtins = set()
    eval_dir = os.path.join(src, "eval")
    for name in os.listdir(eval_dir):
        if name.startswith("builtins_") or name == "constants.cpp":
            with open(os.path.join(eval_dir, name), encoding="utf-8") as f:
                builtins |= set(re.findall(r'\{"([a-z][a-z0-9$]*)",', f.read()))
    if len(reserved) < 100 or len(builtins) < 150:
        raise PageError("could not read the interpreter's tables of names from " + src)
    return reserved, builtins


def check(src, reference, pages):
    problems = []
    texts = {}
    for page in sorted(set(pages) | {reference}):
        with open(page, encoding="utf-8") as f:
            texts[page] = f.readlines()
    for page, lines in texts.items():
        folder = os.path.dirname(page)
        for target in re.findall(r"\]\(([^)#\s:]+\.md)\)", prose_of(lines)):
            if not os.path.exists(os.path.join(folder, target)):
                problems.append(f"{page}: link to missing page {target}")
        for target, anchor in re.findall(r"\]\(([^)#\s]*)#([^)\s]+)\)", prose_of(lines)):
            path = os.path.normpath(os.path.join(folder, target)) if target else page
            if not target.endswith(".md") and target:
                continue
            if path not in texts:
                if not os.path.exists(path):
                    problems.append(f"{page}: link to missing page {target}")
                continue
            if anchor not in anchors_of(texts[path]):
                problems.append(f"{page}: link to #{anchor}, which is no heading of {target or 'this page'}")
    lines = texts[reference]
    text = "".join(lines)
    index = text[text.index("## Index A-Z"):] if "## Index A-Z" in text else ""
    listed = {name.lower() for name in re.findall(r"\[`?([A-Za-z][A-Za-z0-9$]*)`?\]\(#", index)}
    reserved, builtins = interpreter_names(src)
    for name in sorted(reserved | builtins):
        if name not in listed:
            problems.append(f"{reference}: the index does not list {name.upper()}")
    words = re.search(r"### Reserved words\n(.*?)\n\n(.*?)\n\n", text, re.S)
    shown = set(re.findall(r"`([a-z$]+)`", words.group(2))) if words else set()
    if shown != reserved:
        problems.append(f"{reference}: the list of reserved words differs from the interpreter's: "
                        f"missing {sorted(reserved - shown)}, extra {sorted(shown - reserved)}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


def main(argv):
    try:
        if len(argv) >= 2 and argv[1] == "list":
            for page in argv[2:]:
                for example in examples_of(page):
                    print(f"{example.name}|{page}|{'pending' if example.pending else 'ready'}")
            return 0
        if len(argv) == 5 and argv[1] == "run":
            return run_one(argv[2], argv[3], argv[4])
        if len(argv) >= 4 and argv[1] == "check":
            return check(argv[2], argv[3], argv[4:])
        if len(argv) >= 4 and argv[1] == "update":
            update(argv[2], argv[3:])
            return 0
    except PageError as e:
        print(f"doc_examples.py: {e}", file=sys.stderr)
        return 2
    print(__doc__.split("Usage:")[1], file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
