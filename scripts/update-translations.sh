#!/usr/bin/env bash
# Brings both catalogues up to date with the sources: lupdate (through the build's
# veltrix_app_lupdate target) adds every new text to translations/veltrix-terminal_en.ts and
# translations/veltrix-terminal_ko.ts and drops those no source has any more. Then in English
# every new text written in English gets itself as its finished translation; a new Korean text
# needs its English written by hand (Qt Linguist, or the .ts in an editor: the text between
# <translation> and </translation>, without type="unfinished"). In Korean every new Korean text
# (the design's) is its own translation, and every new English text takes the Korean written for
# it in translations/pending-ko/*.tsv (scripts/fold-korean.py: context<TAB>English<TAB>Korean a
# line), or is written in the Korean catalogue by hand. What is left is listed, and the command
# ends with status 1 while anything is.
#   bash scripts/update-translations.sh            # build directory: build/ ($VELTRIX_BUILD_DIR)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VELTRIX_BUILD_DIR:-build}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
english=translations/veltrix-terminal_en.ts
korean=translations/veltrix-terminal_ko.ts
# lupdate writes a catalogue even when no text changed; a catalogue newer than before would
# have the build embed it again and relink the program. An unchanged one keeps its time.
before=$(mktemp -d)
trap 'rm -rf "$before"' EXIT
cp -p "$english" "$korean" "$before"/
status=0
cmake --build "$build" --target veltrix_app_lupdate
python3 scripts/finish-english-catalogue.py "$english" || status=$?
python3 scripts/fold-korean.py "$korean" || status=$?
for catalogue in "$english" "$korean"; do
    if cmp -s "$catalogue" "$before/$(basename "$catalogue")"; then
        touch -r "$before/$(basename "$catalogue")" "$catalogue"
    fi
done
exit "$status"
