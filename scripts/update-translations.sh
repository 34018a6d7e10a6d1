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
cmake --build "$build" --target veltrix_app_lupdate
python3 scripts/finish-english-catalogue.py translations/veltrix-terminal_en.ts
