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
for want in libqt5core5a libqt5widgets5 libqt5printsupport5 libfftw3 libxlsxwriter libkf5archive5 \
  fonts-noto-cjk fonts-wqy-microhei xdg-utils qttranslations5-l10n; do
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

# What a file manager asks the desktop: the type of a file (by name, and by header for a project
# under another name) and the program for that type, from the unpacked tree's MIME and menu data.
XDG_DATA_DIRS=$usr/share update-mime-database "$usr/share/mime"
update-desktop-database "$usr/share/applications"
if command -v gio >/dev/null; then
  export XDG_DATA_DIRS=$usr/share:/usr/share XDG_DATA_HOME=$scratch/home/.local/share HOME=$scratch/home
  export XDG_CONFIG_HOME=$scratch/home/.config PATH=$usr/bin:$PATH
  cp "$usr/share/doc/halvix/examples/anchor-cable/anchor-cable.acp" "$scratch/no-suffix"
  for pair in anchor-bolt/anchor-bolt.abp:abp anchor-bolt/M01.abd:abd anchor-cable/MS01.acd:acd; do
    type=$(gio info -a standard::content-type "$usr/share/doc/halvix/examples/${pair%%:*}" |
      sed -n 's/.*content-type: //p')
    [ "$type" = "application/x-halvix-${pair##*:}" ] || fail "${pair%%:*} is of type '$type'"
  done
  type=$(gio info -a standard::content-type "$scratch/no-suffix" | sed -n 's/.*content-type: //p')
  [ "$type" = application/x-halvix-acp ] || fail "a project without its suffix is of type '$type'"
  gio mime application/x-halvix-abp | grep -q "Default application.*$id.desktop" ||
    fail "no default program for projects: $(gio mime application/x-halvix-abp)"
else
  echo "gio not found: file types and their program not checked"
fi
echo "package $(basename "$deb") unpacks, its halvix-cli runs, and its files are known by type"
