#!/usr/bin/env bash
# On each machine that scripts/install-deps.sh knows (amd64, arm64), every
# group names only packages of its whole list, which scripts/test.sh installs,
# so no command needs a package that a full install would miss; on amd64 only
# the whole list holds arm64 packages (the 64-bit ARM cross build's), and on
# arm64 no list holds another architecture's; no group is empty; the default
# is the whole list; an unknown group, and on arm64 the Windows one, is
# refused with exit code 2, and so is an unknown machine.
#   install-groups.sh INSTALL_DEPS
set -uo pipefail
# shellcheck source=tests/support/verdict.sh
. "$(dirname "$0")/../support/verdict.sh"
install_deps=$1
FailLater

for machine in amd64 arm64; do
  export BEZIER_DEB_ARCH=$machine
  whole=$(bash "$install_deps" --list all) || Fail "$machine: --list all ended with $?"
  [ -n "$whole" ] || Fail "$machine: the whole list is empty"
  [ "$(bash "$install_deps" --list)" = "$whole" ] || Fail "$machine: --list without a group is not the whole list"
  groups=(native web)
  if [ "$machine" = amd64 ]; then
    groups+=(windows)
  else
    bash "$install_deps" --list windows >/dev/null 2>&1
    status=$?
    [ "$status" -eq 2 ] || Fail "$machine: the windows group ended with $status, not 2"
    foreign=$(grep ':' <<<"$whole")
    [ -z "$foreign" ] || Fail "$machine: the whole list names other architectures' packages: $(echo $foreign)"
  fi
  for group in "${groups[@]}"; do
    packages=$(bash "$install_deps" --list "$group") || Fail "$machine: --list $group ended with $?"
    [ -n "$packages" ] || Fail "$machine: group $group is empty"
    while read -r package; do
      [ -z "$package" ] && continue
      grep -qxF -- "$package" <<<"$whole" || Fail "$machine: group $group names $package, which the whole list lacks"
      [[ $package != *:arm64 ]] || Fail "$machine: group $group names $package: only the whole list takes arm64"
    done <<<"$packages"
  done
  bash "$install_deps" --list nonsense >/dev/null 2>&1
  status=$?
  [ "$status" -eq 2 ] || Fail "$machine: an unknown group ended with $status, not 2"
done
BEZIER_DEB_ARCH=armhf bash "$install_deps" --list all >/dev/null 2>&1
status=$?
[ "$status" -eq 2 ] || Fail "an unknown machine (armhf) ended with $status, not 2"

Verdict
echo "install groups: passed"
