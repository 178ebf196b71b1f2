#!/bin/sh
# Removes what `make install` installed, as CMake listed it in MANIFEST, under
# DESTDIR when that is set (as it was for the install), and then the folders
# of the tool-set's own that are left empty.
# Usage: [DESTDIR=ROOT] uninstall.sh MANIFEST
set -eu
manifest=$1
if [ ! -f "$manifest" ]; then
    echo "uninstall.sh: no $manifest: nothing was installed from this build" >&2
    exit 1
fi
root=${DESTDIR:-}
while IFS= read -r listed || [ -n "$listed" ]; do
    file=$root$listed
    if [ -e "$file" ] || [ -L "$file" ]; then
        rm -f "$file"
        echo "removed $file"
    fi
done < "$manifest"
# The folders that only the tool-set uses.
sed -n 's|\(.*/share/processor_tools\)/.*|\1|p; s|\(.*/share/doc/processor-tools\)/.*|\1|p' "$manifest" | sort -u |
    while IFS= read -r folder; do
        find "$root$folder" -depth -type d -empty -delete 2>/dev/null || true
    done
