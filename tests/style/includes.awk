# Reads the include map, then ARCHITECTURE.md, then the C and C++ files (see
# check.sh), with the tree's top-level folders in Folders: prints file:line for
# every include the map does not allow there, and for every #if on the system
# outside the files allowed one; prints each file no row covers and each
# top-level folder the map or ARCHITECTURE.md leaves out. Exit code 1 when it
# printed anything.
function Covers(path, file) {
  return path ~ /\/$/ ? index(file, path) == 1 : file == path
}
function Allows(token, header) {
  if (token == "*") return 1
  if (token == "c++") return header ~ /^[a-z_]+$/
  return index(header, token) == 1
}
function Complain(text) {
  print text
  Faults++
}
FILENAME == ARGV[1] {
  if ($0 ~ /^[ \t]*(#|$)/) next
  Paths[++PathCount] = $1
  Tokens[PathCount] = ""
  for (i = 2; i <= NF; i++) Tokens[PathCount] = Tokens[PathCount] " " $i
  if ($1 ~ /\//) { top = $1; sub(/\/.*/, "/", top); MapFolders[top] = 1 }
  next
}
FILENAME == ARGV[2] {
  # The code map's rows: | `folder/` | ...
  if (match($0, /^\| `[^`]+\/` \|/)) {
    folder = substr($0, 4, RLENGTH - 6)
    sub(/\/.*/, "/", folder)
    MapDocumented[folder] = 1
  }
  next
}
FNR == 1 {
  Allowed = ""
  covered = 0
  for (p = 1; p <= PathCount; p++) {
    if (Covers(Paths[p], FILENAME)) { Allowed = Allowed Tokens[p]; covered = 1 }
  }
  if (!covered) Complain(FILENAME ": no row of the include map covers it")
}
/^[ \t]*#[ \t]*include[ \t]*[<"]/ {
  header = $0
  sub(/^[ \t]*#[ \t]*include[ \t]*[<"]/, "", header)
  sub(/[>"].*/, "", header)
  n = split(Allowed, tokens, " ")
  ok = 0
  for (t = 1; t <= n && !ok; t++) ok = Allows(tokens[t], header)
  if (!ok) Complain(FILENAME ":" FNR ": includes " header ", which the include map does not allow here")
}
/^[ \t]*#[ \t]*(if|ifdef|ifndef|elif)[ \t(!]/ {
  if ($0 ~ /(^|[^A-Za-z0-9_])(_WIN32|_WIN64|WIN32|__MINGW32__|__MINGW64__|_MSC_VER|__EMSCRIPTEN__|EMSCRIPTEN|__linux__|__unix__|__APPLE__|__x86_64__|__i386__|__aarch64__|__arm__|__wasm__)([^A-Za-z0-9_]|$)/ &&
      index(Allowed " ", " #if-system ") == 0)
    Complain(FILENAME ":" FNR ": asks which system it is built for; only platform/win32.h does")
}
END {
  n = split(Folders, folders, " ")
  for (f = 1; f <= n; f++) {
    if (!(folders[f] in MapFolders)) Complain(folders[f] ": a folder the include map has no row for")
  }
  for (folder in MapFolders) {
    if (!(folder in MapDocumented)) Complain(folder ": a folder ARCHITECTURE.md's code map does not name")
  }
  if (Faults) exit 1
}
