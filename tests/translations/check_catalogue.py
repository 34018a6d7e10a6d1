#!/usr/bin/env python3
"""The English catalogue is complete: lupdate, run on a copy of it with the program's sources,
finds no text without a finished English translation and no translation whose text no source has
any more; lupdate has nothing to warn about (a tr() in a class without Q_OBJECT, a text built at
run time: texts that would stay untranslated on screen); every translation keeps its source's
%1 ... %9 and holds no Hangul.

  check_catalogue.py LUPDATE CATALOGUE.ts SOURCES.lst [LUPDATE OPTIONS...]

The fix for every fault reported: bash scripts/update-translations.sh (and a hand-written
translation for a new Korean text).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

HANGUL = re.compile("[\u1100-\u11ff\u3130-\u318f\uac00-\ud7a3]")
PLACEHOLDER = re.compile(r"%[1-9]")
# lupdate's words for a text it cannot take, or takes under another context than the program's.
WARNING = re.compile(r"warning|lacks Q_OBJECT|Cannot invoke|Discarding|unterminated|"
                     r"Excess|Unbalanced|Qualifying", re.I)


def faults_of(catalogue):
    faults = []
    for context in ElementTree.parse(catalogue).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source") or ""
            translation = message.find("translation")
            kind = translation.get("type") if translation is not None else "unfinished"
            where = "[%s] %r" % (name, source)
            if kind == "unfinished":
                faults.append("no finished English translation: " + where)
            elif kind in ("vanished", "obsolete"):
                faults.append("a translation no source has any more: " + where)
            else:
                text = "".join(translation.itertext())
                if HANGUL.search(text):
                    faults.append("Hangul in the English translation of " + where)
                if sorted(set(PLACEHOLDER.findall(text))) != sorted(
                        set(PLACEHOLDER.findall(source))):
                    faults.append("the translation %r of %s loses or adds a %%n" % (text, where))
    return faults


def main(lupdate, catalogue, sources, options):
    with tempfile.TemporaryDirectory() as work:
        copy = os.path.join(work, os.path.basename(catalogue))
        shutil.copyfile(catalogue, copy)
        run = subprocess.run([lupdate, *options, "@" + sources, "-ts", copy],
                             capture_output=True, text=True, timeout=120)
        said = (run.stdout + run.stderr).splitlines()
        if run.returncode != 0:
            print("lupdate failed:\n" + "\n".join(said))
            return 1
        faults = ["lupdate: " + line for line in said if WARNING.search(line)]
        faults += faults_of(copy)
    for fault in faults:
        print(fault)
    if faults:
        print("%d fault(s); the fix: bash scripts/update-translations.sh (a new Korean text also "
              "needs its English translation written in %s)" % (len(faults), catalogue))
        return 1
    print("the English catalogue covers every text: " + " ".join(
        line.strip() for line in said if "source text" in line))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]))
