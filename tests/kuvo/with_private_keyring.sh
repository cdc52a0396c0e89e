#!/bin/sh
# Runs a command inside a private D-Bus session with its own gnome-keyring-daemon, so tests
# use a real Secret Service without touching the user's keyring. Everything lives in a
# throw-away HOME that is removed afterwards. Fails loudly when the tools are missing.
set -eu

for tool in dbus-run-session gnome-keyring-daemon; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "with_private_keyring.sh: $tool not found (install dbus and gnome-keyring)" >&2
    exit 1
  fi
done

home=$(mktemp -d "${TMPDIR:-/tmp}/velmoran-keyring-XXXXXX")
trap 'rm -rf "$home"' EXIT INT TERM
mkdir -m 700 "$home/run"

# The keyring is unlocked with a throw-away password: an empty one would ask a prompter.
HOME="$home" XDG_DATA_HOME="$home/share" XDG_CONFIG_HOME="$home/config" \
XDG_RUNTIME_DIR="$home/run" VELMORAN_PRIVATE_KEYRING=1 \
  dbus-run-session -- sh -c '
    printf velmoran-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    exec "$@"' sh "$@"
