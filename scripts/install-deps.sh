#!/usr/bin/env bash
# Installs what building, running and testing need, from Debian's packages; only what is missing.
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
    # the interface's translations: Qt Linguist's lupdate and lrelease, and their CMake functions
    qt6-l10n-tools qt6-tools-dev
    # the plot window's chart, axes and legend (Qt Charts finds Qt OpenGL, which its package
    # does not bring)
    qt6-charts-dev libqt6opengl6-dev
    libgtest-dev
    fonts-nanum fonts-liberation
    # Qt's own texts (file dialogs, buttons, the context menus of edits) in Korean, and the C
    # library's (a system error's reason) with the locales the end-to-end test compiles
    qt6-translations-l10n libc-l10n locales
    xvfb xauth xdotool xclip imagemagick x11-utils
    socat python3 python3-serial
    # XMODEM, YMODEM and ZMODEM: sz and rz, run as the transfer's child and as the far end in tests
    lrzsz
    # the accessibility bus for the end-to-end test of what screen readers see: a session bus,
    # the AT-SPI bus and registry, and Python's AT-SPI client
    dbus-daemon dbus-bin at-spi2-core python3-gi gir1.2-atspi-2.0
    # a window manager for the end-to-end test of captions (Qt names an untitled window itself),
    # and the X library that sets an empty one
    openbox libxcb1-dev
    # network ports: the telnet layer of RFC 2217, and ser2net to test against
    libtelnet-dev ser2net
    # fuzzing: clang with its libFuzzer and sanitizer run-times, llvm-symbolizer for the reports
    clang libclang-rt-dev llvm
    # the Debian package and its checks: shlibdeps, menu entry and metainfo validators, icons, man
    dpkg-dev file desktop-file-utils appstream librsvg2-bin man-db
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    sudo=sudo
else
    sudo=
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
