#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop entry, the AppStream data and the file types pass their validators, and the AppStream
# data names a release for the version being built.
# usage: check_desktop_files.sh SOURCE_DIR VERSION
set -euo pipefail
src=$1
version=$2
pkg=$src/packaging
id=org.example.Halvix
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

desktop-file-validate "$pkg/$id.desktop"
# --no-net: the screenshot and home page addresses are not fetched (tests run without a network).
appstreamcli validate --no-net --explain "$pkg/$id.metainfo.xml"
if ! grep -q "<release version=\"$version\"" "$pkg/$id.metainfo.xml"; then
  echo "$id.metainfo.xml has no <release> for version $version" >&2
  exit 1
fi

mkdir -p "$scratch/mime/packages"
cp "$pkg/halvix-mime.xml" "$scratch/mime/packages/$id.xml"
xmllint --noout "$scratch/mime/packages/$id.xml"
XDG_DATA_DIRS=$scratch update-mime-database "$scratch/mime" 2>"$scratch/err"
if [ -s "$scratch/err" ]; then
  cat "$scratch/err" >&2
  exit 1
fi

# Every type the desktop entry claims is defined, and every defined type is claimed.
claimed=$(sed -n 's/^MimeType=//p' "$pkg/$id.desktop" | tr ';' '\n' | sed '/^$/d' | sort)
defined=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$pkg/halvix-mime.xml" | sort)
provided=$(sed -n 's/.*<mediatype>\([^<]*\)<.*/\1/p' "$pkg/$id.metainfo.xml" | sort)
if [ "$claimed" != "$defined" ] || [ "$provided" != "$defined" ]; then
  echo "the desktop entry, the MIME XML and the AppStream data list different types:" >&2
  printf 'desktop:\n%s\nmime:\n%s\nmetainfo:\n%s\n' "$claimed" "$defined" "$provided" >&2
  exit 1
fi
echo "desktop entry, AppStream data and file types valid"
