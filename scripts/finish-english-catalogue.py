#!/usr/bin/env python3
"""Gives each unfinished entry of the English catalogue whose source text is English (no Hangul)
itself as its finished translation; lists the unfinished entries whose source is Korean, which
need a translation written by hand, and ends with status 1 while there are any.

  finish-english-catalogue.py CATALOGUE.ts

The file is edited as text, entry by entry, so that it stays as lupdate writes it.
"""
import html
import re
import sys

HANGUL = re.compile("[\u1100-\u11ff\u3130-\u318f\uac00-\ud7a3]")
MESSAGE = re.compile(r"<message>.*?</message>", re.S)
SOURCE = re.compile(r"<source>(.*?)</source>", re.S)
UNFINISHED = re.compile(r'<translation type="unfinished"(?:/>|>.*?</translation>)', re.S)


def main(path):
    with open(path, encoding="utf-8") as catalogue:
        text = catalogue.read()
    finished = 0
    by_hand = []

    def finish(message):
        nonlocal finished
        entry = message.group(0)
        source = SOURCE.search(entry)
        if not source or not UNFINISHED.search(entry) or 'numerus="yes"' in entry:
            return entry
        if HANGUL.search(html.unescape(source.group(1))):
            by_hand.append(html.unescape(source.group(1)))
            return entry
        finished += 1
        # The source is already escaped as the catalogue wants it.
        return UNFINISHED.sub(lambda _: "<translation>%s</translation>" % source.group(1), entry)

    text = MESSAGE.sub(finish, text)
    with open(path, "w", encoding="utf-8") as catalogue:
        catalogue.write(text)
    print("%s: %d English text(s) finished as they stand" % (path, finished))
    if by_hand:
        print("These Korean texts need an English translation written by hand:")
        for source in by_hand:
            print("  " + source.replace("\n", "\\n"))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
