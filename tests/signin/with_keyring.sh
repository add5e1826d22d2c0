#!/bin/sh
# Runs a command on a session bus of its own with an unlocked keyring (gnome-keyring's Secret
# Service) and no display, so tests never touch the user's own credential store. The keyring
# lives in a fresh HOME, or in CV_TEST_KEYRING_HOME when that is set (kept, so a later run
# finds what an earlier one stored). Ends with the command's status.
#
# With "--prompting FAKE" first, the Secret Service is that fake program instead
# (cv-fake-secret-service), whose keyring asks through a prompt that answers after 10 s; what
# it stores goes to the file $CV_TEST_STORED_FILE.
set -eu
fake=""
if [ "${1:-}" = "--prompting" ]; then
    fake="$2"
    shift 2
fi
if [ -n "${CV_TEST_KEYRING_HOME:-}" ]; then
    home="$CV_TEST_KEYRING_HOME"
    mkdir -p "$home"
else
    home=$(mktemp -d "${TMPDIR:-/tmp}/cv-keyring-XXXXXX")
    trap 'rm -rf "$home"' EXIT
fi
mkdir -p -m 700 "$home/runtime"
export HOME="$home" XDG_RUNTIME_DIR="$home/runtime" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
    XDG_CACHE_HOME="$home/.cache" CV_TEST_FAKE_SECRET_SERVICE="$fake" CV_TEST_STORED_FILE="$home/stored"
if [ -n "$fake" ]; then
    export CV_TEST_PROMPTING_KEYRING=1
else
    export CV_TEST_PRIVATE_KEYRING=1
fi
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS

dbus-run-session -- sh -c '
    if [ -n "$CV_TEST_FAKE_SECRET_SERVICE" ]; then
        "$CV_TEST_FAKE_SECRET_SERVICE" --prompt-ms 10000 --stored-file "$CV_TEST_STORED_FILE" &
    else
        # The input must not be empty: without a line no login keyring is made and every store fails.
        echo "" | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
    fi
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
