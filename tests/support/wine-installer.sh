# shellcheck shell=bash disable=SC2034 # what it sets is for the scripts that source it
# What the installer's tests under Wine share, sourced right after harness.sh
# and before the prefix is made: Wine's overrides for them (no Mono or Gecko
# to install, no menu entries for the user's own Linux desktop from Wine's menu
# builder), the installer's uninstall entry, and the wait for the prefix.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
UninstallKey='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\bezier'

# WaitWine: waits until every process of the prefix has ended.
WaitWine() {
  timeout 120 wineserver -w || Fail "the prefix's processes did not end within 120 s"
}
