#!/usr/bin/env python3
"""scripts/fold-korean.py on a small catalogue as lupdate writes one: each unfinished entry with a
pending line takes its Korean (line breaks, tabs, quotes and & as the catalogue escapes them), a
plural entry takes it in every form, a Korean source is its own translation, a finished entry
keeps its text; what is left is named and the status is 1, as it is for a pending Korean that
loses a %1; a pending line no entry has is named without failing. lrelease compiles the result.

  check_fold_korean.py LRELEASE
"""
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))
FOLD = os.path.join(HERE, "..", "..", "scripts", "fold-korean.py")

CATALOGUE = """<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>LineMenu</name>
    <message>
        <source>Send Break</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is &quot;%2&quot;; true or false is meant.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect first.</source>
        <translation>먼저 연결하십시오.</translation>
    </message>
    <message>
        <source>Not yet written</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CWirelessUartDlg</name>
    <message numerus="yes">
        <source>%n registers read back differ:
%1</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Serial이 연결되지 않았습니다.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy	Ctrl+C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save &amp; Verify</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
"""

PENDING = "\n".join([
    "# a comment line",
    "LineMenu\tSend Break\t브레이크 전송",
    'LineMenu\t%1 is "%2"; true or false is meant.\t'
    '%1의 값 "%2"은(는) true 또는 false여야 합니다.',
    "LineMenu\tConnect first.\t다른 번역",  # a finished entry keeps its own
    "CWirelessUartDlg\t%n registers read back differ:\\n%1\t"
    "다시 읽은 레지스터 %n개가 다릅니다:\\n%1",
    "CWirelessUartDlg\tCopy\\tCtrl+C\t복사\\tCtrl+C",
    "CWirelessUartDlg\tSave & Verify\t저장 & 확인",
    "CommandLine\tA text of another branch\t다른 브랜치의 텍스트",
    "",
])


def translations(path):
    found = {}
    for context in ElementTree.parse(path).getroot().iter("context"):
        for message in context.iter("message"):
            translation = message.find("translation")
            forms = [form.text for form in translation.iter("numerusform")]
            found[(context.findtext("name"), message.findtext("source"))] = (
                translation.get("type"), forms or translation.text)
    return found


def run(catalogue, *pending):
    return subprocess.run([sys.executable, FOLD, catalogue, *pending], capture_output=True,
                          text=True, timeout=60)


def main(lrelease):
    faults = []

    def expect(condition, message):
        if not condition:
            faults.append(message)

    with tempfile.TemporaryDirectory() as work:
        catalogue = os.path.join(work, "veltrix-terminal_ko.ts")
        with open(catalogue, "w", encoding="utf-8") as out:
            out.write(CATALOGUE)
        pending = os.path.join(work, "branch.tsv")
        with open(pending, "w", encoding="utf-8") as out:
            out.write(PENDING)
        result = run(catalogue, pending)
        said = result.stdout + result.stderr
        expect(result.returncode == 1, "status %d with a text left: %s" % (result.returncode, said))
        expect("[LineMenu] Not yet written" in said, "the text left is not named: " + said)
        expect("A text of another branch" in said and "Traceback" not in said,
               "the line no entry has is not named: " + said)
        found = translations(catalogue)
        wanted = {
            ("LineMenu", "Send Break"): (None, "브레이크 전송"),
            ("LineMenu", '%1 is "%2"; true or false is meant.'):
                (None, '%1의 값 "%2"은(는) true 또는 false여야 합니다.'),
            ("LineMenu", "Connect first."): (None, "먼저 연결하십시오."),
            ("LineMenu", "Not yet written"): ("unfinished", None),
            ("CWirelessUartDlg", "%n registers read back differ:\n%1"):
                (None, ["다시 읽은 레지스터 %n개가 다릅니다:\n%1"]),
            ("CWirelessUartDlg", "Serial이 연결되지 않았습니다."):
                (None, "Serial이 연결되지 않았습니다."),
            ("CWirelessUartDlg", "Copy\tCtrl+C"): (None, "복사\tCtrl+C"),
            ("CWirelessUartDlg", "Save & Verify"): (None, "저장 & 확인"),
        }
        for key, value in wanted.items():
            expect(found.get(key) == value, "%s: %r, wanted %r" % (key, found.get(key), value))
        compiled = subprocess.run([lrelease, catalogue, "-qm", os.path.join(work, "ko.qm")],
                                  capture_output=True, text=True, timeout=60)
        expect(compiled.returncode == 0, "lrelease: " + compiled.stdout + compiled.stderr)

        # Once the last text has its line, nothing is left and the status is 0; run again, the
        # file stays as it is.
        with open(pending, "a", encoding="utf-8") as out:
            out.write("LineMenu\tNot yet written\t아직 쓰지 않음\n")
        result = run(catalogue, pending)
        expect(result.returncode == 0, "status %d with every text: %s" %
               (result.returncode, result.stdout))
        with open(catalogue, encoding="utf-8") as text:
            before = text.read()
        run(catalogue, pending)
        with open(catalogue, encoding="utf-8") as text:
            expect(text.read() == before, "a second run changed the catalogue")

        # A Korean text that drops a placeholder is refused, named, and fails the run.
        with open(catalogue, "w", encoding="utf-8") as out:
            out.write(CATALOGUE)
        with open(pending, "w", encoding="utf-8") as out:
            out.write('LineMenu\t%1 is "%2"; true or false is meant.\t'
                      '값이 true나 false가 아닙니다.\n')
        result = run(catalogue, pending)
        expect(result.returncode == 1 and "branch.tsv:1" in result.stdout,
               "a lost %%1 passed: %s" % result.stdout)
        expect(translations(catalogue)[("LineMenu", '%1 is "%2"; true or false is meant.')][0] ==
               "unfinished", "the Korean that lost a %1 was folded in")
    for fault in faults:
        print("FAIL: " + fault)
    if not faults:
        print("fold-korean.py folds, keeps, names and refuses as it should")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
