#!/bin/sh
# Runs a command on a session bus of its own with an unlocked keyring (gnome-keyring's Secret
# Service) and no display, so tests never touch the user's own credential store. The keyring
# lives in a fresh HOME, or in CV_TEST_KEYRING_HOME when that is set (kept, so a later run
# finds what an earlier one stored). Ends with the command's status.
set -eu
if [ -n "${CV_TEST_KEYRING_HOME:-}" ]; then
    home="$CV_TEST_KEYRING_HOME"
    mkdir -p "$home"
else
    home=$(mktemp -d "${TMPDIR:-/tmp}/cv-keyring-XXXXXX")
    trap 'rm -rf "$home"' EXIT
fi
mkdir -p -m 700 "$home/runtime"
export HOME="$home" XDG_RUNTIME_DIR="$home/runtime" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
    XDG_CACHE_HOME="$home/.cache" CV_TEST_PRIVATE_KEYRING=1
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS

dbus-run-session -- sh -c '
    # The input must not be empty: without a line no login keyring is made and every store fails.
    echo "" | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
    keyring=$!
    tries=0
    until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"; do
        tries=$((tries + 1))
        if [ $tries -gt 200 ]; then
            echo "with_keyring: the keyring did not start" >&2
            kill $keyring
            exit 1
        fi
        sleep 0.05
    done
    status=0
    "$@" || status=$?
    kill $keyring
    wait $keyring || true
    exit $status
' keyring "$@"
