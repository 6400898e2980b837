#!/usr/bin/env bash
# The Windows bezier-replay (run under Wine) at a Windows command prompt:
#  - /? prints the usage on standard output and exits 0;
#  - standard input is read in binary mode: a Ctrl-Z byte does not end it;
#  - every line of text ends in CR LF, on standard output and standard error
#    alike, and none in a bare LF or CR CR LF;
#  - a folder as the events file "Is a directory", as on Linux;
#  - a name Windows refuses (< > | " ? * in it), or would take for another
#    file (a stream after a ':', a dot or blank it drops at the end, a
#    device's name with any extension), "is not valid", and nothing is
#    written; a read-only output "is read-only" and stays as it was;
#  - an output suffix in any case names the format: the image is the native
#    tool's for the lower-case name.
#   windows_manners.sh EMULATOR WINDOWS_TOOL NATIVE_TOOL WORK_FOLDER EVENTS
set -u
# shellcheck source=tests/support/verdict.sh
. "$(dirname "$0")/../support/verdict.sh"
emulator=$1 windows_tool=$(realpath "$2") native_tool=$(realpath "$3") work=$4
events=$(realpath "$5")
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1
cp "$events" picture.events
FailLater
Windows() { timeout 120 "$emulator" "$windows_tool" "$@"; }
# The usage line as the native tool prints it, which its own tests compare with
# the one the tool is built with (tools/arguments.h).
usage=$(timeout 60 "$native_tool" --help) && [ -n "$usage" ] || Fail "the native tool printed no usage"

# Expect WHAT STATUS OUT ERR ARGUMENT...: the run's exit code, standard output
# and standard error, byte for byte (printf's escapes: \r\n is CR LF).
Expect() {
  local what=$1 status=$2 out=$3 err=$4
  shift 4
  Windows "$@" >run.out 2>run.err
  local got=$?
  [ "$got" -eq "$status" ] || Fail "$what: exit $got, expected $status"
  # shellcheck disable=SC2059
  cmp -s run.out <(printf "$out") || Fail "$what: standard output is $(od -c run.out | head -3)"
  # shellcheck disable=SC2059
  cmp -s run.err <(printf "$err") || Fail "$what: standard error is $(od -c run.err | head -3)"
}

Expect "/?" 0 "$usage\r\n" "" '/?'
Expect "/? after a file name" 0 "$usage\r\n" "" picture.events '/?'
Expect "--help" 0 "$usage\r\n" "" --help
Expect "--version" 0 "$(timeout 60 "$native_tool" --version)\r\n" "" --version
Expect "a bad line" 2 "" "bezier-replay: bad.events:1: 'up 1' needs two numbers\r\n" \
  -o out.png bad.events < <(printf 'up 1\n' >bad.events)
# Standard input in binary mode: a Ctrl-Z byte is a byte of the events, which
# text mode would take for the end of the input, and draw part of the picture.
printf 'down 5 5\nup 6 6\n\x1a\ndown 7 7\n' >ctrl-z.events
Expect "a Ctrl-Z byte on standard input" 2 "" \
  "bezier-replay: stdin:3: '\\\\x1a': unknown event '\\\\x1a' (expected 'down' or 'up')\r\n" \
  -o ctrl-z.png - <ctrl-z.events
Expect "an unknown option" 2 "" "bezier-replay: unknown option '-x' ($usage)\r\n" -x
mkdir folder
Expect "a folder as the events file" 2 "" "bezier-replay: cannot open 'folder': Is a directory\r\n" \
  -o out.png folder
for name in 'bad<name>.png' 'bad>name.png' 'bad|name.ppm' 'bad"name.png' 'bad?name.png' \
            'bad*name.ppm' 'pic:1.png' 'sub\pic:stream.ppm' 'pic.png.' 'pic.png ' 'sub.\pic.png' \
            'sub \pic.png' CON.png nul.ppm COM1.png aux.png prn.PNG Lpt9.ppm 'con .png' \
            nul.tar.png CONOUT\$.png 'sub\Aux.png'; do
  Expect "the name $name" 2 "" "bezier-replay: cannot write '$name': the name is not valid\r\n" \
    -o "$name" picture.events
done
# A drive letter's colon is a name's own: the whole path, written as Windows
# spells it, is written.
Expect "a path with its drive letter" 0 "" "" -o "$(winepath -w "$work" 2>/dev/null)\\drive.png" \
  picture.events
[ -s drive.png ] || Fail "a path with its drive letter: nothing written"
rm -f drive.png
# Windows' own commands refuse to replace a read-only file; so does the tool.
printf 'kept\n' >read-only.png
chmod a-w read-only.png
Expect "a read-only output" 2 "" "bezier-replay: cannot write 'read-only.png': it is read-only\r\n" \
  -o read-only.png picture.events
cmp -s read-only.png <(printf 'kept\n') || Fail "the read-only output was replaced"
left=$(find . -mindepth 1 -maxdepth 1 ! -name picture.events ! -name bad.events ! -name folder \
  ! -name 'run.*' ! -name read-only.png ! -name ctrl-z.events -printf '%f\n')
[ -z "$left" ] || Fail "failing runs left files behind: $left"
echo "/?, CR LF on both streams, a folder, names Windows refuses or reads otherwise, a read-only" \
  "output: as a Windows user expects"

timeout 60 "$native_tool" -o native.png picture.events || Fail "native PNG, exit $?"
timeout 60 "$native_tool" -o native.ppm picture.events || Fail "native PPM, exit $?"
# Names apart in more than case: Wine, as Windows, finds a file by any case.
for name in upper.PNG mixed.Png upper.PPM mixed.Ppm; do
  Expect "-o $name" 0 "" "" -o "$name" picture.events
  case $name in *.[Pp][Nn][Gg]) native=native.png ;; *) native=native.ppm ;; esac
  cmp -s "$name" "$native" || Fail "$name is not the native tool's $native"
done
echo "output suffixes in any case: the native tool's images"

Verdict
