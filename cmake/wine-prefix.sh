# shellcheck shell=bash
# Sourced by cmake/wine-run.sh and by the scripts that run Wine: the one way a
# Wine prefix is made. Making one takes about ten seconds, so wineboot runs
# once per user, into a template that Wine never runs in afterwards; every
# prefix Wine runs in is a copy of it, hard-linked but for the registry files,
# which Wine rewrites. A prefix of its own gives a script a wineserver of its
# own, whose cursor, focus and windows nothing else shares.
#   BEZIER_WINEPREFIX_DIR   where the template and the shared prefix live
#                           (default TMPDIR, else /tmp)
#   BEZIER_WINEPREFIX_SHARED  the shared prefix's name there (default shared):
#                           scripts/test.sh names one for its source tree, so
#                           that two trees' runs share no Wine server

# No debug chatter, and no installer dialog for .NET or the HTML engine, which
# would block an unattended run.
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}

WinePrefixes=${BEZIER_WINEPREFIX_DIR:-${TMPDIR:-/tmp}}/bezier-wine-$(id -u)
# What wineboot makes, and the prefix of every run that names none (the tests
# under CTest, a run by hand).
WinePrefixTemplate=$WinePrefixes/template
# shellcheck disable=SC2034 # for wine-run.sh, which sources this file
SharedWinePrefix=$WinePrefixes/${BEZIER_WINEPREFIX_SHARED:-shared}

# MakeWinePrefix DIR: DIR becomes a prefix to run in, unless it exists. A new
# one is built beside DIR and renamed into place, so an existing DIR is always
# whole; a lock lets one process make it while the others wait. Answers 1, with
# the reason on standard error, when it cannot.
MakeWinePrefix() {
  local prefix=$1 template=$WinePrefixTemplate
  [ -d "$prefix" ] && return 0
  mkdir -p "$(dirname "$template")" "$(dirname "$prefix")" || return 1
  (
    flock -w 300 9 || { echo "wine-prefix: could not lock $template" >&2; exit 1; }
    [ -d "$template" ] && exit 0
    rm -rf "$template.new"
    WINEPREFIX=$template.new timeout 180 wineboot -i >"$template.log" 2>&1 9>&- || true
    WINEPREFIX=$template.new timeout 60 wineserver -w 9>&- || true
    [ -f "$template.new/system.reg" ] ||
      { echo "wine-prefix: wineboot made no prefix; see $template.log" >&2; exit 1; }
    mv "$template.new" "$template"
  ) 9>"$template.lock" || return 1
  (
    flock -w 60 9 || { echo "wine-prefix: could not lock $prefix" >&2; exit 1; }
    [ -d "$prefix" ] && exit 0
    rm -rf "$prefix.new"
    cp -al "$template" "$prefix.new" &&
      cp --remove-destination "$template"/*.reg "$prefix.new"/ &&
      mv "$prefix.new" "$prefix"
  ) 9>"$prefix.lock"
}
