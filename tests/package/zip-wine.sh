#!/usr/bin/env bash
# The Windows zip as a user gets it, unpacked into a scratch folder: under Wine
# its bezier-replay.exe draws the events byte for byte as the native tool does,
# and its bezier.exe starts, shows what it is drawn and ends with 0 on Escape.
#   zip-wine.sh PACKAGE_FOLDER SCRATCH EVENTS   (settings: tests/support/harness.sh)
set -euo pipefail
folder=$1 scratch=$2 events=$3
# shellcheck source=tests/package/find-package.sh
. "$(dirname "$0")/find-package.sh"
FindPackage "$folder" .zip
UnpackPackage "$scratch"
tops=("$scratch"/bezier-*-win32)
top=${tops[0]}

# shellcheck source=tests/support/harness.sh
source "$(dirname "$0")/../support/harness.sh"
Program=$top/bezier.exe

StartDisplay
PrepareWinePrefix
cp "$events" "$top/picture.events"
# Relative names, from the unpacked folder, as a user at a command prompt there.
(cd "$top" && RunWine bezier-replay.exe -o picture.png picture.events) ||
  Fail "bezier-replay.exe from the zip failed on $(basename "$events")"
timeout 60 "$Replay" -o "$Work/native.png" "$events" || Fail "the native bezier-replay failed"
cmp "$top/picture.png" "$Work/native.png" ||
  Fail "bezier-replay.exe from the zip draws $(basename "$events") differently from the native tool"

ExpectDrawsAndQuits "$events"
Note "bezier-replay.exe from the zip draws as the native tool; bezier.exe drew $(basename "$events") and Escape ended it with 0"
