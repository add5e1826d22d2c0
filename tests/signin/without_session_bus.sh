#!/bin/sh
# Runs a command where no Secret Service can be reached: no session bus, no display, a fresh
# HOME and runtime folder.
set -eu
home=$(mktemp -d "${TMPDIR:-/tmp}/cv-nobus-XXXXXX")
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/runtime"
export HOME="$home" XDG_RUNTIME_DIR="$home/runtime" XDG_DATA_HOME="$home/.local/share" CV_TEST_NO_SESSION_BUS=1
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
"$@"
