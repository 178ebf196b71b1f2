#!/bin/sh
# Builds the Debian package of BUILD_DIR (configured and built) with CPack,
# then checks it with lintian, which must find no error. Prints the package's
# file name last.
# Usage: make_package.sh BUILD_DIR
set -eu
build=$(cd "$1" && pwd)
cd "$build"
rm -f processor-tools_*.deb
cpack -G DEB > packaging/cpack.log || { cat packaging/cpack.log >&2; exit 1; }
package=$(ls processor-tools_*.deb)
# --fail-on error: warnings are shown, an error fails.
lintian --fail-on error "$package" >&2
echo "$build/$package"
