#!/usr/bin/env bash
# The Windows bezier-replay (run under Wine) takes a file name in any language,
# as typed, and reads and writes that very file: never another one that
# Windows' "best fit" makes of it (εα.png would be ea.png). For each name of the
# table, as the events file, as -o and with the image on standard output: the
# native tool's image, byte for byte; a missing file named in the message as
# given, in UTF-8 into a pipe and on a console as the console shows it; the
# events file refused as its own output by that name and by a hard link; and
# the files a best fit would name left as they were.
#   windows_names.sh EMULATOR WINDOWS_TOOL NATIVE_TOOL WORK_FOLDER EVENTS
set -u
# shellcheck source=tests/support/verdict.sh
. "$(dirname "$0")/../support/verdict.sh"
emulator=$(realpath "$(command -v "$1")") windows_tool=$(realpath "$2") native_tool=$(realpath "$3") work=$4
events=$(realpath "$5")
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1
FailLater
Windows() { timeout 120 "$emulator" "$windows_tool" "$@"; }

# Greek, Cyrillic, Chinese, an emoji outside the Basic Multilingual Plane (two
# UTF-16 units), and Greek letters that Windows' best fit turns into "ea",
# whose files are there with other contents.
names=(κύκλος круг 曲線 🎨 εα)
cp "$events" picture.events
timeout 60 "$native_tool" -o native.png picture.events || Fail "native PNG, exit $?"
timeout 60 "$native_tool" -o native.ppm picture.events || Fail "native PPM, exit $?"
printf 'down 10 10\nup 20 20\n' >ea.events
printf 'an unrelated file\n' >ea.png
printf 'an unrelated file\n' >ea.ppm
printf 'an unrelated file\n' >ea.kept
cp ea.events ea.events.kept

# Same WHAT EXPECTED FILE: FILE holds EXPECTED's bytes.
Same() { cmp -s "$2" "$3" || Fail "$1: $3 is not $2"; }

# The message of a run, byte for byte: ExpectError WHAT MESSAGE ARGUMENT...
ExpectError() {
  local what=$1 message=$2
  shift 2
  Windows "$@" >run.out 2>run.err
  local status=$?
  [ "$status" -eq 2 ] || Fail "$what: exit $status, expected 2"
  cmp -s run.err <(printf 'bezier-replay: %s\r\n' "$message") ||
    Fail "$what: standard error is '$(cat run.err)'"
  [ ! -s run.out ] || Fail "$what: something on standard output"
}

# What a console shows, without its cursor movements.
AtConsole() {
  local command=$emulator quoted
  for word in "$windows_tool" "$@"; do printf -v quoted ' %q' "$word"; command+=$quoted; done
  timeout 120 script -qec "$command" /dev/null </dev/null | sed -E 's/\x1b\[[0-9;?]*[A-Za-z]//g'
}

for name in "${names[@]}"; do
  cp picture.events "$name.events"
  rm -f out.png out.ppm
  Windows -o out.png "$name.events" || Fail "$name.events: exit $?"
  Same "$name.events" native.png out.png
  Windows -o "$name.png" picture.events || Fail "-o $name.png: exit $?"
  Same "-o $name.png" native.png "$name.png"
  Windows -o "$name.ppm" picture.events || Fail "-o $name.ppm: exit $?"
  Same "-o $name.ppm" native.ppm "$name.ppm"
  Windows "$name.events" >out.ppm || Fail "$name.events to standard output: exit $?"
  Same "$name.events to standard output" native.ppm out.ppm

  missing="cannot open '$name-missing.events': No such file or directory"
  ExpectError "$name-missing.events" "$missing" -o out.png "$name-missing.events"
  # Wine's console passes each half of a surrogate pair on to the terminal
  # alone, as two unknown characters: the emoji is checked in the pipe only.
  if [ "$name" != 🎨 ]; then
    shown=$(AtConsole -o out.png "$name-missing.events")
    [ "${shown%%$'\r'*}" = "bezier-replay: $missing" ] ||
      Fail "$name-missing.events at a console: it shows '$shown'"
  fi

  # The events file is never the output, by its own name or another one.
  printf 'down 1 2\nup 3 4\n' >"$name-same.png"
  ln -f "$name-same.png" "$name-link.ppm"
  ExpectError "-o $name-same.png $name-same.png" \
    "'$name-same.png' is the events file itself: it is not written over" \
    -o "$name-same.png" "$name-same.png"
  ExpectError "-o $name-link.ppm $name-same.png" \
    "'$name-link.ppm' is the events file itself: it is not written over" \
    -o "$name-link.ppm" "$name-same.png"
  [ "$(cat "$name-same.png")" = "$(printf 'down 1 2\nup 3 4')" ] ||
    Fail "$name-same.png: the events file was changed"
done

Same "the best fit's events file" ea.events.kept ea.events
for kept in ea.png ea.ppm; do
  cmp -s ea.kept "$kept" || Fail "$kept, the file a best fit names, was written over"
done
# Nothing else: no file of a name Windows made up (????.png) and no temporary one.
others=$(find . -mindepth 1 -maxdepth 1 ! -name picture.events ! -name 'native.*' ! -name 'ea.*' \
  ! -name 'out.*' ! -name 'run.*' -printf '%f\n' | grep -v -F -e κύκλος -e круг -e 曲線 -e 🎨 -e εα)
[ -z "$others" ] || Fail "other files were made: $others"

Verdict
echo "windows_names: ${#names[@]} names read, written and named as given"
