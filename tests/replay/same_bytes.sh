#!/usr/bin/env bash
# The Windows bezier-replay (run under Wine) must write exactly the bytes the
# native one writes: PNG and PPM files, the PPM on standard output, from a file
# and from standard input, over an image already there; and it must fail the
# same way, with exit code 2, the same message and no file left behind. Its own
# forms of two questions are checked here too: which file a name or a standard
# handle is (the events file is never written over), and whether a standard
# handle is a console (script(1) gives Wine a terminal, which it makes one).
#   same_bytes.sh EMULATOR WINDOWS_TOOL NATIVE_TOOL WORK_FOLDER EVENTS...
set -u
emulator=$1 windows_tool=$2 native_tool=$3 work=$4
shift 4

if [ ! -x "$native_tool" ]; then
  echo "same_bytes: no native tool at $native_tool: the Windows build makes it in its folder" \
       "native/, or takes it from BEZIER_NATIVE_BUILD_DIR" >&2
  exit 1
fi

# The script works in $work: make every path it was given absolute first.
windows_tool=$(realpath "$windows_tool")
native_tool=$(realpath "$native_tool")
events_files=()
for events in "$@"; do events_files+=("$(realpath "$events")"); done
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1
failures=0
Fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

Native() { timeout 60 "$native_tool" "$@"; }
Windows() { timeout 120 "$emulator" "$windows_tool" "$@"; }

for events in "${events_files[@]}"; do
  name=$(basename "$events" .events)
  cp "$events" "$name.events"   # relative names: the same text for both builds
  Native -o "$name.native.png" "$name.events" || Fail "$name: native PNG, exit $?"
  Native -o "$name.native.ppm" "$name.events" || Fail "$name: native PPM, exit $?"
  echo "an older file" >"$name.windows.png"   # replaced in one piece on Windows too
  Windows -o "$name.windows.png" "$name.events" || Fail "$name: Windows PNG, exit $?"
  Windows -o "$name.windows.ppm" - <"$name.events" || Fail "$name: Windows PPM from stdin, exit $?"
  Windows "$name.events" >"$name.windows-stdout.ppm" || Fail "$name: Windows PPM to stdout, exit $?"
  cmp "$name.native.png" "$name.windows.png" || Fail "$name: PNG files differ"
  cmp "$name.native.ppm" "$name.windows.ppm" || Fail "$name: PPM files differ"
  cmp "$name.native.ppm" "$name.windows-stdout.ppm" || Fail "$name: PPM on stdout differs"
  echo "$name: $(wc -c <"$name.native.png") PNG bytes and $(wc -c <"$name.native.ppm") PPM bytes the same"
done

# A Windows editor may begin the file with a UTF-8 byte-order mark and end its
# lines with CR LF: the same image as the plain file.
first=$(basename "${events_files[0]}" .events)
{ printf '\xEF\xBB\xBF'; sed 's/$/\r/' "$first.events"; } >marked.events
Windows -o marked.windows.png marked.events || Fail "byte-order mark and CR LF: Windows PNG, exit $?"
cmp "$first.native.png" marked.windows.png || Fail "byte-order mark and CR LF: PNG differs from $first's"
echo "byte-order mark and CR LF: the same image as $first"

# Failures: exit 2 and the same message from both; the existing image untouched
# and no temporary file beside it.
bad_lines=("down 1 2 3" "up 12" "jump 1 2" "down 65536 0" "up 1x 2")
mkdir -p fail
cd fail || exit 1
printf 'old image\n' >keep.png
for line in "${bad_lines[@]}"; do
  printf 'down 5 5\n%s\n' "$line" >bad.events
  Native -o keep.png bad.events 2>native.err
  native_status=$?
  Windows -o keep.png bad.events 2>windows.err
  windows_status=$?
  [ "$native_status" -eq 2 ] || Fail "'$line': native exit $native_status, expected 2"
  [ "$windows_status" -eq 2 ] || Fail "'$line': Windows exit $windows_status, expected 2"
  grep -q '^bezier-replay: bad.events:2: ' windows.err || Fail "'$line': Windows message: $(cat windows.err)"
  # Windows' standard error is in text mode: its lines end in CR LF.
  tr -d '\r' <windows.err >windows.lf
  cmp -s native.err windows.lf || Fail "'$line': messages differ: $(cat native.err) / $(cat windows.err)"
  [ "$(cat keep.png)" = "old image" ] || Fail "'$line': the existing image was changed"
  others=$(find . -mindepth 1 -maxdepth 1 ! -name keep.png ! -name bad.events ! -name native.err \
    ! -name windows.err ! -name windows.lf -printf '%f\n')
  [ -z "$others" ] || Fail "'$line': files left behind: $others"
done
printf 'down 5 5\nup 6 6\n' >good.events
Windows -o missing/out.png good.events 2>windows.err
[ $? -eq 2 ] || Fail "unwritable output: Windows exit is not 2"
grep -q "^bezier-replay: cannot write 'missing/out.png'" windows.err || Fail "unwritable output: $(cat windows.err)"
Windows -o out.bmp good.events 2>windows.err
[ $? -eq 2 ] || Fail "other suffix: Windows exit is not 2"
grep -q "^bezier-replay: 'out.bmp': the output name must end in .png or .ppm" windows.err ||
  Fail "other suffix: $(cat windows.err)"
[ ! -e missing ] && [ ! -e out.bmp ] || Fail "a failing run left an output behind"

# The events file, by its own name, a hard link, a symbolic link or standard
# input, is never the output: exit 2, the native tool's message, and the file
# as it was.
cd .. || exit 1
mkdir -p same
cd same || exit 1
printf 'down 1 2\nup 3 4\n' >same.png
ln -f same.png hard.ppm
ln -sf same.png link.png
same_cases=("-o same.png same.png" "-o hard.ppm same.png" "-o link.png same.png" "-o same.png link.png"
  "-o hard.ppm -")
for arguments in "${same_cases[@]}"; do
  read -ra words <<<"$arguments"
  Native "${words[@]}" <same.png 2>native.err
  Windows "${words[@]}" <same.png 2>windows.err
  status=$?
  [ "$status" -eq 2 ] || Fail "'$arguments': Windows exit $status, expected 2"
  tr -d '\r' <windows.err | cmp -s native.err - || Fail "'$arguments': messages differ: $(cat native.err) / $(cat windows.err)"
  grep -q "is the events file itself" windows.err || Fail "'$arguments': Windows message: $(cat windows.err)"
  [ "$(cat same.png)" = "$(printf 'down 1 2\nup 3 4')" ] && [ "$(stat -c %h same.png)" -eq 2 ] ||
    Fail "'$arguments': the events file was changed"
done
echo "the events file is never the output, by any of ${#same_cases[@]} names"

# A console is neither waited on nor written to: exit 2 and the message, which
# Wine's console draws with cursor movements, so its letters are compared.
AtConsole() { timeout 120 script -qec "$emulator $windows_tool $*" /dev/null </dev/null; }
# The letters of what a terminal shows, without its control sequences.
Letters() { sed -E 's/\x1b\[[0-9;?]*[A-Za-z]//g' | tr -cd 'a-z'; }
console_cases=("|no events file, and standard input is a terminal"
  "same.png|the image is binary: give -o, or send standard output to a file")
for case in "${console_cases[@]}"; do
  arguments=${case%%|*} message=${case#*|}
  AtConsole "$arguments" >console.out
  status=$?
  shown=$(Letters <console.out)
  [ "$status" -eq 2 ] || Fail "'$arguments' at a console: exit $status, expected 2"
  grep -qF "bezierreplay$(Letters <<<"$message")" <<<"$shown" || Fail "'$arguments' at a console: it shows $shown"
done
AtConsole -o console.png same.png >/dev/null || Fail "an events file and -o at a console: exit $?"
Native -o native.png same.png
cmp -s console.png native.png || Fail "an events file and -o at a console: not the native image"
echo "a console is neither waited on nor written to"

if [ "$failures" -ne 0 ]; then
  echo "same_bytes: $failures failures" >&2
  exit 1
fi
echo "same_bytes: the Windows and the native tool agree"
