# shellcheck shell=bash disable=SC2034 # what it sets is for the scripts that source it
# What the installer's tests under Wine share, sourced instead of harness.sh,
# which it sources: Wine's overrides for them (no Mono or Gecko to install, no
# menu entries for the user's own Linux desktop from Wine's menu builder), the
# files a test needs, its display and prefix, the installer's uninstall entry,
# and the wait for the prefix.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# shellcheck source=tests/support/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
UninstallKey='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\bezier'

# WaitWine: waits until every process of the prefix has ended.
WaitWine() {
  timeout 120 wineserver -w || Fail "the prefix's processes did not end within 120 s"
}

# RequireFiles MAKER FILE...: every FILE is there; MAKER, the test that makes
# them, is named when one is not.
RequireFiles() {
  local maker=$1 file
  shift
  for file in "$@"; do
    [ -f "$file" ] || Fail "$file is missing ($maker makes it)"
  done
}

# StartWine: the virtual display, then the test's own prefix inside it (a Wine
# session whose first process had no display cannot open windows later).
StartWine() {
  StartDisplay
  PrepareWinePrefix
}

# EntryValue NAME: the uninstall entry's value NAME, as reg query shows it.
EntryValue() {
  RunWine reg query "$UninstallKey" /v "$1" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$1 *REG_[A-Z]* *//p"
}
