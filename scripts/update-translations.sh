#!/usr/bin/env bash
# Brings the English catalogue (translations/veltrix-terminal_en.ts) up to date with the sources:
# lupdate (through the build's veltrix_app_lupdate target) adds every new text and drops those no
# source has any more, then every new text written in English gets itself as its finished English
# translation. A new Korean text needs a translation written by hand (Qt Linguist, or the .ts in
# an editor: the text between <translation> and </translation>, without type="unfinished");
# they are listed, and the command ends with status 1 while any is left.
#   bash scripts/update-translations.sh            # build directory: build/ ($VELTRIX_BUILD_DIR)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VELTRIX_BUILD_DIR:-build}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
catalogue=translations/veltrix-terminal_en.ts
# lupdate writes the catalogue even when no text changed; a catalogue newer than before would
# have the build embed it again and relink the program. An unchanged one keeps its time.
before=$(mktemp)
trap 'rm -f "$before"' EXIT
cp -p "$catalogue" "$before"
status=0
cmake --build "$build" --target veltrix_app_lupdate
python3 scripts/finish-english-catalogue.py "$catalogue" || status=$?
if cmp -s "$catalogue" "$before"; then
    touch -r "$before" "$catalogue"
fi
exit "$status"
