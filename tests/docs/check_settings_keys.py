#!/usr/bin/env python3
"""Every settings key the program reads is in its man page.

    check_settings_keys.py <source root> <man page (.1 or .1.in)>

A settings key is written in the code as one string literal "group/name" (the form
platform::SettingsFile and QSettings take), however it reaches SettingsFile: a k...Key constant,
a table of keys, or a literal handed straight to Value or Write. So every literal of that form in
the program's sources counts, comments apart, except MIME types ("text/plain", "image/png"),
which look the same. The man page lists each key under FILES as "[group] name". Fails naming
every key the page lacks, with the file that reads it.
"""

import pathlib
import re
import sys

# Every top-level folder holds the program's sources but these: tests and benchmarks read no
# settings of the user's, and a new feature's folder is looked through without a word here.
NOT_PROGRAM = {"tests", "bench", "fuzz", "sanitizers", "scripts", "cmake", "doc", "desktop",
               "translations"}
KEY = re.compile(r'"([a-z][a-z0-9_]*)/([a-z][a-z0-9_]*)"')
MIME_TYPES = {"application", "audio", "font", "image", "message", "model", "multipart", "text",
              "video"}
# Comments and string literals in one pass, so that "//" inside a string is no comment and a
# quote inside a comment is no string.
TOKENS = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def keys_in(path):
    code = path.read_text(encoding="utf-8", errors="replace")
    for token in TOKENS.finditer(code):
        literal = token.group(0)
        if literal.startswith("/"):
            continue
        match = KEY.fullmatch(literal)
        if match and match.group(1) not in MIME_TYPES:
            yield match.group(1), match.group(2)


def page_text(path):
    """The page's words as man shows them: no font changes, no escaped dashes, no requests."""
    lines = []
    for line in path.read_text(encoding="utf-8").splitlines():
        if line.startswith('.\\"'):
            continue
        # ".BR "[panes] rx_wrap_lines" ", "" -> its arguments.
        line = re.sub(r"^\.[A-Z]{1,2}\s*", "", line)
        line = re.sub(r"\\f[BIRP]|\\f\(..", "", line)
        line = line.replace("\\-", "-").replace("\\ ", " ").replace('"', "")
        lines.append(line)
    return " ".join(lines)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    root = pathlib.Path(sys.argv[1])
    page = pathlib.Path(sys.argv[2])
    found = {}
    folders = [d for d in sorted(root.iterdir()) if d.is_dir() and d.name not in NOT_PROGRAM
               and not d.name.startswith((".", "build"))]
    for folder in folders:
        for path in sorted(folder.rglob("*")):
            if path.suffix in (".cpp", ".h"):
                for key in keys_in(path):
                    found.setdefault(key, path.relative_to(root))
    if not found:
        sys.exit(f"no settings key found under {root}: has the way keys are written changed?")
    text = page_text(page)
    missing = []
    for (group, name), where in sorted(found.items()):
        if not re.search(r"\[" + re.escape(group) + r"\]\s+" + re.escape(name) + r"\b", text):
            missing.append(f"[{group}] {name} (read in {where})")
    if missing:
        print(f"{page.name} lacks {len(missing)} settings key(s) under FILES:")
        for line in missing:
            print("  " + line)
        return 1
    print(f"PASS: {len(found)} settings keys, each in {page.name}:",
          ", ".join(f"{g}/{n}" for g, n in sorted(found)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
