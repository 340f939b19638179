#!/usr/bin/env python3
"""Checks the editor grammars in editors/.

The TextMate grammar must be valid JSON whose regular expressions compile.
Then both grammars highlight sample.tvk, and the words listed in EXPECTED must
come out as the kind given there. The TextMate grammar is applied by a small
engine that follows the TextMate rules (earliest match first, the end of an
open region before the patterns inside it); Python's regular expressions are
close enough to the editors' for these patterns. The Vim syntax file is
checked by Vim itself when Vim is installed.

Usage: check_grammars.py EDITORS_DIR SAMPLE.tvk
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

# (line number, text on that line, which occurrence, kind)
EXPECTED = [
    (1, "Every", 1, "comment"),
    (2, "block", 1, "comment"),
    (3, "over", 1, "comment"),
    (4, "REM", 1, "comment"),
    (4, "rem", 1, "comment"),
    (5, "Start", 1, "label"),
    (6, "10", 1, "label"),
    (6, "PRINT", 1, "keyword"),
    (6, "Tab", 1, "string"),
    (6, "\\t", 1, "escape"),
    (6, '""', 1, "escape"),
    (6, "\\x41", 1, "escape"),
    (6, "\\\\", 1, "escape"),
    (6, "and", 1, "string"),
    (6, "42", 1, "number"),
    (7, "value", 1, "plain"),
    (7, "VAL", 1, "function"),
    (7, "&HFF", 1, "number"),
    (7, "3/4r", 1, "number"),
    (7, "2.5e-3", 1, "number"),
    (7, ".5", 1, "number"),
    (7, "2i", 1, "number"),
    (7, "7J", 1, "number"),
    (8, "IF", 1, "keyword"),
    (8, "AND", 1, "operator"),
    (8, "NOT", 1, "operator"),
    (8, "THEN", 1, "keyword"),
    (8, "GOTO", 1, "keyword"),
    (8, "Start", 1, "label"),
    (9, "LEFT$", 1, "function"),
    (9, "name$", 1, "plain"),
    (9, "LEN", 1, "function"),
    (9, "a comment", 1, "comment"),
    (10, "DIM", 1, "keyword"),
    (10, "AS", 1, "keyword"),
    (10, "STRING", 1, "type"),
    (11, "name", 1, "plain"),
    (11, "remark", 1, "plain"),
    (12, "FOR", 1, "keyword"),
    (12, "10", 1, "number"),
    (12, "STEP", 1, "keyword"),
    (12, "NEXT", 1, "keyword"),
    (13, "pi", 1, "constant"),
    (13, "TRUE", 1, "constant"),
    (13, "INKEY$", 1, "function"),
    (13, "DATE$", 1, "function"),
    (14, '""', 1, "string"),
    (14, '""', 2, "string"),
    (14, '""', 3, "escape"),
    (14, "quoted", 1, "string"),
    (14, "z", 1, "plain"),
]

# kind: (TextMate scope prefixes, Vim highlight groups)
KINDS = {
    "keyword": (("keyword.control.", "keyword.other."), {"tarvikControl", "tarvikStatement"}),
    "operator": (("keyword.operator.",), {"tarvikOperator"}),
    "function": (("support.function.",), {"tarvikFunction"}),
    "constant": (("constant.language.",), {"tarvikConstant"}),
    "type": (("storage.type.",), {"tarvikType"}),
    "string": (("string.",), {"tarvikString"}),
    "escape": (("constant.character.escape.",), {"tarvikEscape"}),
    "number": (("constant.numeric.",), {"tarvikNumber", "tarvikBaseNumber"}),
    "comment": (("comment.",), {"tarvikComment", "tarvikBlockComment"}),
    "label": (("entity.name.label.",), {"tarvikLabel", "tarvikLineNumber", "tarvikLabelRef"}),
    "plain": (("variable.", "source."), {"", "tarvikField"}),
}


def positions(lines):
    """(line, column, kind) for every expectation, columns counted from 0."""
    result = []
    for number, text, occurrence, kind in EXPECTED:
        line = lines[number - 1]
        column = -1
        for _ in range(occurrence):
            column = line.index(text, column + 1)
        result.append((number, column, kind, text))
    return result


def textmate_scopes(grammar, lines):
    """The innermost scope of every character of every line."""
    repository = grammar["repository"]

    def expand(patterns):
        out = []
        for p in patterns:
            out += expand(repository[p["include"][1:]]["patterns"]) if "include" in p else [p]
        return out

    root = grammar["scopeName"]
    top = expand(grammar["patterns"])
    open_regions = []
    result = []
    for line in lines:
        inner = open_regions[-1]["name"] if open_regions else root
        scopes = [inner] * len(line)
        pos = 0
        while pos < len(line):
            best = None  # (start, order, rule, match); the end of a region wins ties
            if open_regions:
                m = re.compile(open_regions[-1]["end"]).search(line, pos)
                if m:
                    best = (m.start(), -1, None, m)
            rules = expand(open_regions[-1].get("patterns", [])) if open_regions else top
            for order, rule in enumerate(rules):
                m = re.compile(rule.get("match") or rule["begin"]).search(line, pos)
                if m and (best is None or m.start() < best[0]):
                    best = (m.start(), order, rule, m)
            if best is None:
                break
            _, _, rule, m = best
            if rule is None:  # the open region ends
                region = open_regions.pop()
                scopes[m.start():m.end()] = [region["name"]] * (m.end() - m.start())
                outer = open_regions[-1]["name"] if open_regions else root
                scopes[m.end():] = [outer] * (len(line) - m.end())
            elif "begin" in rule:
                open_regions.append(rule)
                scopes[m.start():] = [rule["name"]] * (len(line) - m.start())
            else:
                if "name" in rule:
                    scopes[m.start():m.end()] = [rule["name"]] * (m.end() - m.start())
                for group, capture in rule.get("captures", {}).items():
                    s, e = m.span(int(group))
                    if s >= 0:
                        scopes[s:e] = [capture["name"]] * (e - s)
            pos = max(m.end(), pos + 1)
        result.append(scopes)
    return result


def check_textmate(path, lines):
    with open(path, encoding="utf-8") as f:
        grammar = json.load(f)
    failures = []

    def walk(node):
        if isinstance(node, dict):
            for key in ("match", "begin", "end"):
                if key in node:
                    try:
                        re.compile(node[key])
                    except re.error as e:
                        failures.append(f"{path}: bad regex {node[key]!r}: {e}")
            for value in node.values():
                walk(value)
        elif isinstance(node, list):
            for value in node:
                walk(value)

    walk(grammar)
    if failures:
        return failures
    scopes = textmate_scopes(grammar, lines)
    for number, column, kind, text in positions(lines):
        scope = scopes[number - 1][column]
        if not scope.startswith(KINDS[kind][0]):
            failures.append(f"TextMate: line {number} {text!r} is {scope}, expected {kind}")
    return failures


def check_vim(editors, sample, lines):
    if not shutil.which("vim"):
        print("vim is not installed: the Vim syntax file was not checked")
        return []
    expected = positions(lines)
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "groups.txt")
        script = os.path.join(tmp, "check.vim")
        with open(script, "w") as f:
            f.write(f"set runtimepath^={os.path.join(editors, 'vim')}\n")
            f.write("filetype on\nsyntax on\n")
            f.write(f"edit {sample}\n")
            f.write("let s:found = [&filetype]\n")
            for number, column, _, _ in expected:
                f.write(f"call add(s:found, synIDattr(synID({number}, {column + 1}, 1), 'name'))\n")
            f.write(f"call writefile(s:found, '{out}')\nqall!\n")
        subprocess.run(["vim", "-u", "NONE", "-i", "NONE", "-N", "-n", "-es", "-S", script],
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, timeout=60)
        if not os.path.exists(out):
            return ["Vim did not run the check"]
        with open(out) as f:
            found = f.read().split("\n")
    failures = []
    if found[0] != "tarvik":
        failures.append(f"Vim: a .tvk file gets filetype {found[0]!r}, expected 'tarvik'")
    for (number, _, kind, text), group in zip(expected, found[1:]):
        if group not in KINDS[kind][1]:
            failures.append(f"Vim: line {number} {text!r} is {group or 'plain'}, expected {kind}")
    return failures


def check_json_files(folder):
    failures = []
    for name in ("package.json", "language-configuration.json"):
        try:
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                json.load(f)
        except (OSError, ValueError) as e:
            failures.append(f"{name}: {e}")
    return failures


def main():
    editors, sample = (os.path.abspath(a) for a in sys.argv[1:3])
    with open(sample, encoding="utf-8") as f:
        lines = f.read().split("\n")
    failures = check_json_files(os.path.join(editors, "vscode"))
    failures += check_textmate(os.path.join(editors, "vscode", "syntaxes", "tarvik.tmLanguage.json"), lines)
    failures += check_vim(editors, sample, lines)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
