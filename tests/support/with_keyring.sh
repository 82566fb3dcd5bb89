#!/bin/sh
# Runs a test program inside a private D-Bus session with an unlocked keyring of its own, so a
# test never meets the user's keyring. Without the tools the program runs with no session bus
# at all, and its keyring tests skip.
set -u
if ! command -v dbus-run-session >/dev/null 2>&1 ||
    ! command -v gnome-keyring-daemon >/dev/null 2>&1; then
    exec env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY -u XDG_RUNTIME_DIR "$@"
fi
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/run"
# An empty line as the password creates and unlocks the default collection (no input at all
# leaves it missing). The daemon ends with the session bus.
XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/run" dbus-run-session -- sh -c '
    echo | gnome-keyring-daemon --unlock --components=secrets --daemonize >/dev/null
    exec "$@"' sh "$@"
