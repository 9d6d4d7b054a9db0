# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts: halvix_build DIR [cmake --build options...]
# When a header with Q_OBJECT is added to a folder, an existing build folder's automatic moc step
# can miss it (link errors "undefined reference to vtable for ..."). A failed build therefore gets
# one retry with the generated moc files thrown away.
halvix_build() {
  local dir=$1
  shift
  if ! cmake --build "$dir" "$@"; then
    echo "build failed; retrying once with fresh moc files" >&2
    find "$dir" -name '*_autogen' -type d -prune -exec rm -rf {} +
    cmake --build "$dir" "$@"
  fi
}
