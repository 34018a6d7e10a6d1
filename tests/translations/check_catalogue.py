#!/usr/bin/env python3
"""The English and the Korean catalogue are complete: lupdate, run on a copy of each with the
program's sources, finds no text without a finished translation and no translation whose text no
source has any more; lupdate has nothing to warn about (a tr() in a class without Q_OBJECT, a text
built at run time: texts that would stay untranslated on screen); every translation keeps its
source's %1 ... %9 and %n and is not empty. An English translation holds no Hangul; in the Korean
catalogue a Korean source text (the design's) is its own translation.

  check_catalogue.py LUPDATE "CATALOGUE_en.ts;CATALOGUE_ko.ts" SOURCES.lst [LUPDATE OPTIONS...]

The catalogue's language is the end of its name (_en, _ko). The fix for every fault reported:
bash scripts/update-translations.sh (a hand-written English translation for a new Korean text, a
line in translations/pending-ko/ or the Korean catalogue's entry for a new English one).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

HANGUL = re.compile("[\u1100-\u11ff\u3130-\u318f\uac00-\ud7a3]")
PLACEHOLDER = re.compile(r"%[1-9n]")
# lupdate's words for a text it cannot take, or takes under another context than the program's.
WARNING = re.compile(r"warning|lacks Q_OBJECT|Cannot invoke|Discarding|unterminated|"
                     r"Excess|Unbalanced|Qualifying", re.I)


def faults_of(catalogue, language):
    faults = []
    for context in ElementTree.parse(catalogue).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source") or ""
            translation = message.find("translation")
            kind = translation.get("type") if translation is not None else "unfinished"
            where = "[%s] %r" % (name, source)
            if kind == "unfinished":
                faults.append("no finished %s translation: %s" % (LANGUAGES[language], where))
                continue
            if kind in ("vanished", "obsolete"):
                faults.append("a translation no source has any more: " + where)
                continue
            forms = [form.text or "" for form in translation.iter("numerusform")]
            if forms:
                # A plural form may say its number in words ("The register before it was
                # written." for one): only the other placeholders must all be there.
                for text in forms:
                    faults += faults_of_text(language, where, source, text, plural=True)
            else:
                faults += faults_of_text(language, where, source, "".join(translation.itertext()))
    return faults


def faults_of_text(language, where, source, text, plural=False):
    faults = []
    if language == "en" and HANGUL.search(text):
        faults.append("Hangul in the English translation of " + where)
    if language == "ko" and HANGUL.search(source) and text != source:
        faults.append("the design's Korean text %s is translated as %r" % (where, text))
    if not text.strip() and source.strip():
        faults.append("an empty translation of " + where)
    wanted = set(PLACEHOLDER.findall(source))
    found = set(PLACEHOLDER.findall(text))
    if plural:
        wanted.discard("%n")
        found.discard("%n")
    if found != wanted:
        faults.append("the translation %r of %s loses or adds a %%n" % (text, where))
    return faults


LANGUAGES = {"en": "English", "ko": "Korean"}


def language_of(catalogue):
    language = os.path.splitext(os.path.basename(catalogue))[0].rsplit("_", 1)[-1]
    if language not in LANGUAGES:
        raise SystemExit("%s: no catalogue of a language this check knows" % catalogue)
    return language


def check(lupdate, catalogue, sources, options):
    language = language_of(catalogue)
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
        faults += faults_of(copy, language)
    for fault in faults:
        print("%s: %s" % (os.path.basename(catalogue), fault))
    if faults:
        print("%d fault(s) in %s; the fix: bash scripts/update-translations.sh (a new Korean "
              "text also needs its English translation written in the English catalogue, a new "
              "English text its Korean in translations/pending-ko/ or the Korean catalogue)" %
              (len(faults), catalogue))
        return 1
    print("the %s catalogue covers every text: %s" % (LANGUAGES[language], " ".join(
        line.strip() for line in said if "source text" in line)))
    return 0


def main(lupdate, catalogues, sources, options):
    # Every catalogue is checked, so that one run names the faults of both.
    results = [check(lupdate, catalogue, sources, options)
               for catalogue in catalogues.split(";") if catalogue]
    return 1 if any(results) or not results else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]))
