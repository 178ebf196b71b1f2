#!/bin/sh
# Makes sure that the Debian packages the make targets need are installed,
# before anything is built. The packages and the targets that need them are
# listed in tools/debian-packages.txt.
# Usage: check-deps.sh [--install] TARGET...
#   TARGET: build test demo bench fuzz format scripts package (build is
#   implied by test, demo, bench, fuzz and package)
# Without --install it names the missing packages and fails. With it, it
# installs them: with apt-get as root (apt-get update first when the package
# lists are missing or a day old, or when apt-get cannot find a package), or
# through sudo when sudo needs no password; otherwise it prints the command
# to run and fails. Nothing is installed or asked for when all are present.
# APT_LISTS names apt's lists folder (the tests point it elsewhere).
set -u
here=$(cd "$(dirname "$0")" && pwd)
list=$here/debian-packages.txt
lists=${APT_LISTS:-/var/lib/apt/lists}

install=false
if [ "${1:-}" = --install ]; then
    install=true
    shift
fi
if [ $# -eq 0 ]; then
    echo "usage: check-deps.sh [--install] build|test|demo|bench|fuzz|format|scripts|package..." >&2
    exit 2
fi
targets=" $* "
for target in "$@"; do
    case $target in
        build|format|scripts) ;;
        test|demo|bench|fuzz|package) targets="$targets build " ;;
        *) echo "check-deps.sh: unknown target '$target'" >&2; exit 2 ;;
    esac
done

# Without dpkg (not a Debian system) nothing can be checked.
if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "check-deps.sh: no dpkg-query here, so the packages are not checked (see tools/debian-packages.txt)" >&2
    exit 0
fi

wanted=$(sed -e '/^#/d' -e '/^ *$/d' "$list" | while IFS='|' read -r package needed_by _; do
    for target in $needed_by; do
        case $targets in *" $target "*) echo "$package"; break ;; esac
    done
done)
missing=""
for package in $wanted; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)
    [ "$status" = "install ok installed" ] || missing="$missing $package"
done
[ -z "$missing" ] && exit 0

command="apt-get install -y$missing"
if ! $install; then
    echo "missing Debian packages:$missing" >&2
    echo "install them with: $command (or make deps)" >&2
    exit 1
fi
if [ "$(id -u)" = 0 ]; then
    as_root=""
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    as_root="sudo -n"
else
    echo "missing Debian packages:$missing" >&2
    echo "install them as root with: $command" >&2
    exit 1
fi
echo "installing the missing Debian packages:$missing" >&2
update() { $as_root apt-get update -qq >&2; }
if [ -z "$(find "$lists" -maxdepth 1 -name '*Packages*' -mtime -1 2>/dev/null | head -n 1)" ]; then
    update || exit 1
fi
# shellcheck disable=SC2086 # the packages are words
install_missing() { $as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >&2; }
if ! install_missing; then
    update && install_missing || exit 1
fi
