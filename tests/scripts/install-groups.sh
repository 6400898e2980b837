#!/usr/bin/env bash
# Every group of scripts/install-deps.sh names only packages of its whole list,
# which scripts/test.sh installs, so no command needs a package that a full
# install would miss; only the whole list holds arm64 packages (the 64-bit
# ARM build's); no group is empty; the default is the whole list; and an
# unknown group is refused with exit code 2.
#   install-groups.sh INSTALL_DEPS
set -uo pipefail
# shellcheck source=tests/support/verdict.sh
. "$(dirname "$0")/../support/verdict.sh"
install_deps=$1
FailLater

whole=$(bash "$install_deps" --list all) || Fail "--list all ended with $?"
[ -n "$whole" ] || Fail "the whole list is empty"
[ "$(bash "$install_deps" --list)" = "$whole" ] || Fail "--list without a group is not the whole list"
for group in native windows web; do
  packages=$(bash "$install_deps" --list "$group") || Fail "--list $group ended with $?"
  [ -n "$packages" ] || Fail "group $group is empty"
  while read -r package; do
    [ -z "$package" ] && continue
    grep -qxF -- "$package" <<<"$whole" || Fail "group $group names $package, which the whole list lacks"
    [[ $package != *:arm64 ]] || Fail "group $group names $package: only the whole list takes arm64"
  done <<<"$packages"
done
bash "$install_deps" --list nonsense >/dev/null 2>&1
status=$?
[ "$status" -eq 2 ] || Fail "an unknown group ended with $status, not 2"

Verdict
echo "install groups: passed"
