#!/usr/bin/env python3
"""Fills the unfinished entries of the Korean catalogue: a source text in Korean (the design's) is
its own translation; an English source text takes the Korean written for it in the pending files,
one line a text:

  context<TAB>English source<TAB>Korean translation

with \\n for a line break and \\t for a tab inside a text (\\\\ for a backslash). A plural entry
(%n) takes the one Korean text for each of its forms: Korean has one form for every count.
Lists the entries still without a translation and ends with status 1 while there are any or a
pending line's Korean loses or adds a %1 ... %9 or %n; a pending line that no entry has (a text
changed since, or not in these sources yet) is named without failing.

  fold-korean.py CATALOGUE.ts [PENDING.tsv ...]     # default: translations/pending-ko/*.tsv

The file is edited as text, entry by entry, so that it stays as lupdate writes it; a finished
entry is never changed (a Korean text is mended in the catalogue itself).
"""
import glob
import html
import os
import re
import sys

HANGUL = re.compile("[\u1100-\u11ff\u3130-\u318f\uac00-\ud7a3]")
CONTEXT = re.compile(r"<context>.*?</context>", re.S)
NAME = re.compile(r"<name>(.*?)</name>", re.S)
MESSAGE = re.compile(r"<message( numerus=\"yes\")?>.*?</message>", re.S)
SOURCE = re.compile(r"<source>(.*?)</source>", re.S)
UNFINISHED = re.compile(r'<translation type="unfinished"(?:/>|>(.*?)</translation>)', re.S)
NUMERUS_FORM = re.compile(r"<numerusform>.*?</numerusform>|<numerusform/>", re.S)
PLACEHOLDER = re.compile(r"%[1-9n]")
ESCAPE = re.compile(r"\\(.)")


def unescape_line(text):
    return ESCAPE.sub(lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), text)


def to_xml(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace("'", "&apos;").replace('"', "&quot;"))


def read_pending(paths):
    """{(context, source): (korean, where)}, and the faults of the lines themselves."""
    pending = {}
    faults = []
    for path in paths:
        with open(path, encoding="utf-8") as lines:
            for number, line in enumerate(lines, 1):
                line = line.rstrip("\r\n")
                where = "%s:%d" % (path, number)
                if not line.strip() or line.startswith("#"):
                    continue
                fields = line.split("\t")
                if len(fields) != 3:
                    faults.append("%s: not context<TAB>English<TAB>Korean" % where)
                    continue
                context, source, korean = (unescape_line(field) for field in fields)
                if sorted(set(PLACEHOLDER.findall(korean))) != sorted(
                        set(PLACEHOLDER.findall(source))):
                    faults.append("%s: the Korean %r loses or adds a %%1 ... %%n of %r" %
                                  (where, korean, source))
                    continue
                pending[(context, source)] = (korean, where)
    return pending, faults


def main(catalogue_path, pending_paths):
    pending, faults = read_pending(pending_paths)
    with open(catalogue_path, encoding="utf-8") as catalogue:
        text = catalogue.read()
    used = set()
    folded = 0
    design = 0
    missing = []

    def fill(context, message):
        nonlocal folded, design
        entry = message.group(0)
        source_match = SOURCE.search(entry)
        unfinished = UNFINISHED.search(entry)
        if not source_match or not unfinished:
            return entry
        source = html.unescape(source_match.group(1))
        if HANGUL.search(source):
            korean = source
            design += 1
        elif (context, source) in pending:
            korean = pending[(context, source)][0]
            used.add((context, source))
            folded += 1
        else:
            missing.append("[%s] %s" % (context, source.replace("\n", "\\n")))
            return entry
        if message.group(1):  # plural: every form the catalogue has gets the one Korean text
            forms = unfinished.group(1) or ""
            forms = NUMERUS_FORM.sub(lambda _: "<numerusform>%s</numerusform>" % to_xml(korean),
                                     forms) if NUMERUS_FORM.search(forms) else \
                "\n            <numerusform>%s</numerusform>\n        " % to_xml(korean)
            finished = "<translation>%s</translation>" % forms
        else:
            finished = "<translation>%s</translation>" % to_xml(korean)
        return entry[:unfinished.start()] + finished + entry[unfinished.end():]

    def fill_context(block):
        name = html.unescape(NAME.search(block.group(0)).group(1))
        return MESSAGE.sub(lambda message: fill(name, message), block.group(0))

    text = CONTEXT.sub(fill_context, text)
    with open(catalogue_path, "w", encoding="utf-8") as catalogue:
        catalogue.write(text)
    print("%s: %d Korean text(s) folded in from %d pending file(s), %d design text(s) kept as "
          "they are" % (catalogue_path, folded, len(pending_paths), design))
    # A line no entry has is told but fails nothing: its text may come with a branch not yet in.
    entries = finished_keys(text)
    for (context, source), (korean, where) in sorted(pending.items()):
        if (context, source) not in used and "[%s] %s" % (context, source) not in entries:
            print("%s: no entry [%s] %r in the catalogue (not in these sources, or changed)" %
                  (where, context, source))
    for fault in faults:
        print(fault)
    if missing:
        print("These texts still need a Korean translation (a line in translations/pending-ko/, "
              "or the catalogue's entry written by hand):")
        for entry in missing:
            print("  " + entry)
    return 1 if missing or faults else 0


def finished_keys(text):
    """Every "[context] source" of the catalogue, to tell a pending line already folded in from
    one that no entry has."""
    keys = set()
    for block in CONTEXT.finditer(text):
        name = html.unescape(NAME.search(block.group(0)).group(1))
        for message in MESSAGE.finditer(block.group(0)):
            source = SOURCE.search(message.group(0))
            if source:
                keys.add("[%s] %s" % (name, html.unescape(source.group(1))))
    return keys


if __name__ == "__main__":
    catalogue = sys.argv[1]
    paths = sys.argv[2:] or sorted(glob.glob(os.path.join(
        os.path.dirname(os.path.abspath(catalogue)), "pending-ko", "*.tsv")))
    sys.exit(main(catalogue, paths))
