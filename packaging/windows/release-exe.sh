#!/usr/bin/env bash
# The packaged copy of a linked program: stripped and, when the environment
# names a certificate, signed (sign.sh). It is made once for each linked file
# and signing settings and kept in CACHE, so that the zip and the installer
# carry the very same bytes (strip stamps the time, a signature its own).
#   release-exe.sh LINKED STRIP CACHE DESTINATION
set -euo pipefail
linked=$1 strip=$2 cache=$3 destination=$4
here=$(dirname "$0")
name=$(basename "$linked")
key=$({ sha256sum <"$linked"; bash "$here/sign.sh" --settings; } | sha256sum)
mkdir -p "$cache" "$destination"
if [ ! -f "$cache/$name" ] || [ "$(cat "$cache/$name.key" 2>/dev/null)" != "$key" ]; then
  rm -f "$cache/$name" "$cache/$name.key"
  "$strip" -o "$cache/$name.new" "$linked"
  bash "$here/sign.sh" "$cache/$name.new"
  mv "$cache/$name.new" "$cache/$name"
  echo "$key" >"$cache/$name.key"
fi
cp "$cache/$name" "$destination/$name"
