#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of this build tree, unpacks it into a scratch root (dpkg -x, nothing is
# installed on the machine) and runs the installed halvix-cli from there. Skipped (exit 77) without
# dpkg-deb, that is on a machine that is not Debian.
# usage: package_install.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$1
src=$2
version=$3
if ! command -v dpkg-deb >/dev/null; then
  echo "dpkg-deb not found: not a Debian system, package test skipped"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 || {
  cat "$scratch/cpack.log" >&2
  exit 1
}
deb=$(ls "$scratch"/out/halvix_"$version"_*.deb)
dpkg-deb -x "$deb" "$scratch/root"

fail() {
  echo "package_install: $*" >&2
  exit 1
}

depends=$(dpkg-deb -f "$deb" Depends)
for want in libqt5core5a libqt5widgets5 libfftw3 fonts-noto-cjk fonts-wqy-microhei xdg-utils \
  qttranslations5-l10n; do
  [[ $depends == *"$want"* ]] || fail "Depends lacks $want: $depends"
done
[[ $(dpkg-deb -f "$deb" Suggests) == *libreoffice* ]] || fail "Suggests lacks LibreOffice"

usr=$scratch/root/usr
id=org.example.Halvix
for f in bin/halvix bin/halvix-cli share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
  share/mime/packages/$id.xml share/icons/hicolor/scalable/apps/$id.svg \
  share/icons/hicolor/16x16/apps/$id.png share/icons/hicolor/256x256/apps/$id.png \
  share/doc/halvix/copyright share/doc/halvix/examples/anchor-bolt/M01.abd; do
  [ -e "$usr/$f" ] || fail "the package lacks /usr/$f"
done
# Only the two programs go into bin.
[ "$(ls "$usr/bin" | sort | tr '\n' ' ')" = "halvix halvix-cli " ] || fail "unexpected programs: $(ls "$usr/bin")"

out=$("$usr/bin/halvix" --version)
[ "$out" = "halvix $version" ] || fail "halvix --version printed '$out'"
out=$("$usr/bin/halvix-cli" --version)
[ "$out" = "halvix-cli $version" ] || fail "--version printed '$out'"
info=$("$usr/bin/halvix-cli" info "$usr/share/doc/halvix/examples/anchor-bolt/M01.abd")
[[ $info == *'"szTestNo": "M01"'* || $info == *'"szTestNo":"M01"'* ]] || fail "info printed: $info"
echo "package $(basename "$deb") unpacks and its halvix-cli runs"
