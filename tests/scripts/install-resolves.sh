#!/usr/bin/env bash
# Every group of scripts/install-deps.sh, as each machine lists it (amd64 and
# arm64), can be installed from Debian's package lists on a fresh machine of
# that architecture: apt-get simulates the install with that architecture as
# its own, the foreign ones the group's names call for (wine32:i386 and the
# rest) beside it, no package installed yet, and Debian's archive as the only
# source. A group that apt cannot resolve fails, with apt's reason.
# It reads the lists apt already has here; a machine whose lists are missing
# (on an arm64 machine, amd64's) is skipped with the reason, and the test as a
# whole is skipped (exit code 77) when no machine could be checked.
#   install-resolves.sh INSTALL_DEPS SCRATCH
set -uo pipefail
install_deps=$1 scratch=$2
lists=$(apt-config shell dir Dir::State::Lists/d | sed -n "s/^dir='\(.*\)'$/\1/p")
lists=${lists:-/var/lib/apt/lists/}
. /etc/os-release
suite=${VERSION_CODENAME:?no VERSION_CODENAME in /etc/os-release}
checked=0
# shellcheck source=tests/support/verdict.sh
. "$(dirname "$0")/../support/verdict.sh"
FailLater

rm -rf "$scratch"
mkdir -p "$scratch/parts" "$scratch/preferences"
: >"$scratch/status"
# Debian's archive, as a fresh Debian machine has it; not this machine's
# other sources, whose packages (a newer nodejs, say) a user would not have.
cat >"$scratch/sources.list" <<EOF
deb http://deb.debian.org/debian $suite main
deb http://deb.debian.org/debian $suite-updates main
deb http://deb.debian.org/debian-security $suite-security main
EOF

for machine in amd64 arm64; do
  groups=(native web all)
  [ "$machine" = amd64 ] && groups+=(windows)
  # The architectures of the whole list: the machine's and the foreign ones
  # it adds to dpkg (amd64: i386 for Wine, arm64 for the cross build).
  whole=$(BEZIER_DEB_ARCH=$machine bash "$install_deps" --list all) || {
    Fail "$machine: --list all ended with $?"
    continue
  }
  architectures=$({ echo "$machine"; sed -n 's/.*:\([a-z0-9]*\)$/\1/p' <<<"$whole"; } | sort -u)
  missing=()
  for architecture in $architectures; do
    compgen -G "${lists}deb.debian.org_debian_dists_${suite}_main_binary-${architecture}_Packages*" >/dev/null ||
      missing+=("$architecture")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "skipped: $machine: this machine has no package lists of Debian $suite for ${missing[*]} (dpkg --add-architecture and apt-get update would fetch them)"
    continue
  fi
  options=(-o "APT::Architecture=$machine" -o "APT::Architectures::=$machine")
  for architecture in $architectures; do
    [ "$architecture" = "$machine" ] || options+=(-o "APT::Architectures::=$architecture")
  done
  options+=(
    -o "Dir::State::status=$scratch/status"
    -o "Dir::State::extended_states=$scratch/extended_states"
    -o "Dir::Cache=$scratch/cache-$machine"
    -o "Dir::Etc::SourceList=$scratch/sources.list"
    -o "Dir::Etc::SourceParts=$scratch/parts"
    -o "Dir::Etc::Preferences=$scratch/preferences/none"
    -o "Dir::Etc::PreferencesParts=$scratch/preferences"
    -o Debug::NoLocking=1
    -o APT::Install-Recommends=false
  )
  mkdir -p "$scratch/cache-$machine"
  checked=$((checked + 1))
  for group in "${groups[@]}"; do
    mapfile -t packages < <(BEZIER_DEB_ARCH=$machine bash "$install_deps" --list "$group")
    if [ ${#packages[@]} -eq 0 ]; then
      Fail "$machine $group: --list $group names no package"
      continue
    fi
    if output=$(apt-get -s -q "${options[@]}" install "${packages[@]}" 2>&1); then
      echo "ok:   $machine $group: $(grep -c '^Inst ' <<<"$output") packages to install"
    else
      Fail "$machine $group: apt cannot install it on a fresh $machine machine:"
      grep -E '^(E:|W:| [^ ].* : Depends|  *Depends)' <<<"$output" | head -n 20 | sed 's/^/      /'
    fi
  done
done

Verdict
[ "$checked" -gt 0 ] || exit 77
Pass "install resolves"
