#!/usr/bin/env bash
# Another build's bezier-replay, run under the emulator that runs that build's
# programs here, must write exactly the bytes the native tool writes for every
# events file given, and fail the same way: exit code 2, the same message and
# no file left behind. The builds and what each one's tool is checked for:
#   Windows      (cmake/wine-run.sh)  images, input forms, errors, the events file, the console
#   WebAssembly  (node)               PPM images, the events file by name and as standard input
#   aarch64      (qemu-aarch64)       images, input forms, errors, the events file, the terminal
#   same_bytes.sh EMULATOR TOOL NATIVE_TOOL WORK_FOLDER EVENTS...
set -u
# shellcheck source=tests/support/verdict.sh
. "$(dirname "$0")/../support/verdict.sh"
emulator=$1 tool=$2 native_tool=$3 work=$4
shift 4

case $(basename "$emulator") in
  wine-run.sh) build=Windows checks=(images input-forms errors events-file console) ;;
  node | nodejs) build=WebAssembly checks=(ppm-images events-file-web) ;;
  qemu-*) build=${emulator##*qemu-} checks=(images input-forms errors events-file console) ;;
  *)
    echo "same_bytes: which build runs under $emulator is unknown" >&2
    exit 1
    ;;
esac

if [ ! -x "$native_tool" ]; then
  echo "same_bytes: no native tool at $native_tool: the $build build makes it in its folder" \
       "native/, or takes it from BEZIER_NATIVE_BUILD_DIR" >&2
  exit 1
fi

# The script works in $work: make every path it was given absolute first.
emulator_path=$(command -v "$emulator") || { echo "same_bytes: no $emulator" >&2; exit 1; }
tool=$(realpath "$tool")
native_tool=$(realpath "$native_tool")
events_files=()
for events in "$@"; do events_files+=("$(realpath "$events")"); done
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1
FailLater

Native() { timeout 60 "$native_tool" "$@"; }
Tested() { timeout 120 "$emulator_path" "$tool" "$@"; }
# Windows' standard error is in text mode: its lines end in CR LF.
Lines() { tr -d '\r'; }

# Each events file drawn by both tools, in every way the tested tool is given
# it. A row: FORMAT|HOW, the tested tool's run, whose output lands in OUT and
# is compared with the native tool's image of that FORMAT; E stands for the
# events file's own name.
image_rows=(
  "png|-o OUT E.events"            # over an older file, replaced in one piece
  "ppm|-o OUT - <E.events"         # the events on standard input
  "ppm|E.events >OUT"              # the image on standard output
)
ppm_image_rows=(
  "ppm|-o OUT E.events"
  "ppm|E.events >OUT"
)
DrawEach() {
  local rows=("$@") events name row format how n
  for events in "${events_files[@]}"; do
    name=$(basename "$events" .events)
    cp "$events" "$name.events"   # relative names: the same text for both builds
    Native -o "$name.native.png" "$name.events" || Fail "$name: native PNG, exit $?"
    Native -o "$name.native.ppm" "$name.events" || Fail "$name: native PPM, exit $?"
    n=0
    for row in "${rows[@]}"; do
      format=${row%%|*} how=${row#*|}
      n=$((n + 1))
      local out=$name.tested-$n.$format
      echo "an older file" >"$out"
      how=${how//OUT/$out}
      how=${how//E.events/$name.events}
      # The row's words and redirections, as written.
      eval "Tested $how" || Fail "$name: $build, $how: exit $?"
      cmp "$name.native.$format" "$out" || Fail "$name: $build, $how: the images differ"
    done
    echo "$name: $(wc -c <"$name.native.png") PNG bytes and $(wc -c <"$name.native.ppm") PPM bytes the same, $n ways"
  done
}

# An editor may begin the file with a UTF-8 byte-order mark and end its lines
# with CR LF: the same image as the plain file.
CheckInputForms() {
  local first
  first=$(basename "${events_files[0]}" .events)
  { printf '\xEF\xBB\xBF'; sed 's/$/\r/' "$first.events"; } >marked.events
  Tested -o marked.png marked.events || Fail "byte-order mark and CR LF: $build PNG, exit $?"
  cmp "$first.native.png" marked.png || Fail "byte-order mark and CR LF: PNG differs from $first's"
  echo "byte-order mark and CR LF: the same image as $first"
}

# Failures: exit 2 and the same message from both; the existing image untouched
# and no temporary file beside it. A bad line follows "down 5 5", so the
# message names line 2.
bad_lines=("down 1 2 3" "up 12" "jump 1 2" "down 65536 0" "up 1x 2" $'down 1 2\rup 3 4')
# Bad outputs: -o OUT|the message's start. Neither leaves anything behind.
bad_outputs=(
  "missing/out.png|bezier-replay: cannot write 'missing/out.png'"
  "out.bmp|bezier-replay: 'out.bmp': the output name must end in .png or .ppm"
)
CheckErrors() {
  local line status native_status row out message
  mkdir -p fail
  (
    cd fail || exit 1
    printf 'old image\n' >keep.png
    for line in "${bad_lines[@]}"; do
      printf 'down 5 5\n%s\n' "$line" >bad.events
      Native -o keep.png bad.events 2>native.err
      native_status=$?
      Tested -o keep.png bad.events 2>tested.err
      status=$?
      [ "$native_status" -eq 2 ] || Fail "'$line': native exit $native_status, expected 2"
      [ "$status" -eq 2 ] || Fail "'$line': $build exit $status, expected 2"
      grep -q '^bezier-replay: bad.events:2: ' tested.err || Fail "'$line': $build message: $(cat tested.err)"
      Lines <tested.err | cmp -s native.err - || Fail "'$line': messages differ: $(cat native.err) / $(cat tested.err)"
      [ "$(cat keep.png)" = "old image" ] || Fail "'$line': the existing image was changed"
      others=$(find . -mindepth 1 -maxdepth 1 ! -name keep.png ! -name bad.events ! -name native.err \
        ! -name tested.err -printf '%f\n')
      [ -z "$others" ] || Fail "'$line': files left behind: $others"
    done
    printf 'down 5 5\nup 6 6\n' >good.events
    for row in "${bad_outputs[@]}"; do
      out=${row%%|*} message=${row#*|}
      Tested -o "$out" good.events 2>tested.err
      status=$?
      [ "$status" -eq 2 ] || Fail "-o $out: $build exit $status, expected 2"
      [[ "$(Lines <tested.err)" == "$message"* ]] || Fail "-o $out: $(cat tested.err)"
      [ ! -e "${out%%/*}" ] || Fail "-o $out: a failing run left an output behind"
    done
    exit "$failures"
  )
  failures=$?
}

# The events file, by its own name, a hard link, a symbolic link or standard
# input, is never the output: exit 2, the native tool's message, and the file
# as it was.
same_cases=("-o same.png same.png" "-o hard.ppm same.png" "-o link.png same.png" "-o same.png link.png"
  "-o hard.ppm -")
# The WebAssembly tool writes PPM only: its own name and standard input.
same_cases_web=("-o same.ppm same.ppm" "-o same.ppm -")
CheckEventsFile() {
  local cases=("$@") arguments words status
  mkdir -p same
  (
    cd same || exit 1
    printf 'down 1 2\nup 3 4\n' >same.png
    ln -f same.png hard.ppm
    ln -sf same.png link.png
    ln -f same.png same.ppm
    for arguments in "${cases[@]}"; do
      read -ra words <<<"$arguments"
      Native "${words[@]}" <same.png 2>native.err
      Tested "${words[@]}" <same.png 2>tested.err
      status=$?
      [ "$status" -eq 2 ] || Fail "'$arguments': $build exit $status, expected 2"
      Lines <tested.err | cmp -s native.err - || Fail "'$arguments': messages differ: $(cat native.err) / $(cat tested.err)"
      grep -q "is the events file itself" tested.err || Fail "'$arguments': $build message: $(cat tested.err)"
      [ "$(cat same.png)" = "$(printf 'down 1 2\nup 3 4')" ] && [ "$(stat -c %h same.png)" -eq 3 ] ||
        Fail "'$arguments': the events file was changed"
    done
    echo "the events file is never the output, by any of ${#cases[@]} names"
    exit "$failures"
  )
  failures=$?
}

# A console or terminal is neither waited on nor written to: exit 2 and the
# message, which Wine's console draws with cursor movements, so its letters
# are compared.
AtConsole() { timeout 120 script -qec "$emulator_path $tool $*" /dev/null </dev/null; }
# The letters of what a terminal shows, without its control sequences.
Letters() { sed -E 's/\x1b\[[0-9;?]*[A-Za-z]//g' | tr -cd 'a-z'; }
console_cases=("|no events file, and standard input is a terminal"
  "same/same.png|the image is binary: give -o, or send standard output to a file")
CheckConsole() {
  local case arguments message status shown
  for case in "${console_cases[@]}"; do
    arguments=${case%%|*} message=${case#*|}
    AtConsole "$arguments" >console.out
    status=$?
    shown=$(Letters <console.out)
    [ "$status" -eq 2 ] || Fail "'$arguments' at a console: exit $status, expected 2"
    grep -qF "bezierreplay$(Letters <<<"$message")" <<<"$shown" || Fail "'$arguments' at a console: it shows $shown"
  done
  AtConsole -o console.png same/same.png >/dev/null || Fail "an events file and -o at a console: exit $?"
  Native -o native.png same/same.png
  cmp -s console.png native.png || Fail "an events file and -o at a console: not the native image"
  echo "a console is neither waited on nor written to"
}

for check in "${checks[@]}"; do
  case $check in
    images) DrawEach "${image_rows[@]}" ;;
    ppm-images) DrawEach "${ppm_image_rows[@]}" ;;
    input-forms) CheckInputForms ;;
    errors) CheckErrors ;;
    events-file) CheckEventsFile "${same_cases[@]}" ;;
    events-file-web) CheckEventsFile "${same_cases_web[@]}" ;;
    console) CheckConsole ;;
  esac
done

Verdict
echo "same_bytes: the $build and the native tool agree on ${#events_files[@]} event files"
