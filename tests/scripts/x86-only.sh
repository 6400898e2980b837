#!/usr/bin/env bash
# The commands that make or run the Windows program (scripts/run.sh
# --windows, scripts/package.sh zip and installer) say on an arm64 machine
# that they need an x86 one, and stop before they install or build anything;
# on amd64 the same commands go on to install their packages. The scripts run
# from a copy whose install-deps.sh only notes that it was called and fails,
# so neither case installs or builds here.
#   x86-only.sh SCRIPTS_DIR SCRATCH
set -uo pipefail
scripts=$1 scratch=$2
# shellcheck source=tests/support/verdict.sh
. "$(dirname "$0")/../support/verdict.sh"
FailLater

rm -rf "$scratch"
mkdir -p "$scratch/scripts"
cp "$scripts/run.sh" "$scripts/package.sh" "$scratch/scripts/"
cat >"$scratch/scripts/install-deps.sh" <<'STUB'
#!/usr/bin/env bash
echo "$*" >>"$(dirname "$0")/../install-deps.called"
exit 1
STUB
chmod +x "$scratch/scripts/"*.sh

for command in "run.sh --windows" "package.sh zip" "package.sh installer"; do
  for machine in arm64 amd64; do
    rm -f "$scratch/install-deps.called"
    # shellcheck disable=SC2086  # the command's words
    message=$(BEZIER_DEB_ARCH=$machine "$scratch/scripts/"$command 2>&1 </dev/null)
    status=$?
    if [ "$machine" = arm64 ]; then
      [ "$status" -eq 1 ] || Fail "$machine: $command ended with $status, not 1"
      grep -q 'needs an x86 machine.*this is arm64$' <<<"$message" ||
        Fail "$machine: $command does not say it needs an x86 machine: $message"
      [ ! -e "$scratch/install-deps.called" ] ||
        Fail "$machine: $command went on to install: install-deps.sh $(cat "$scratch/install-deps.called")"
    else
      [ -e "$scratch/install-deps.called" ] || Fail "$machine: $command stopped before installing: $message"
      ! grep -q 'x86 machine' <<<"$message" || Fail "$machine: $command refused an x86 machine: $message"
    fi
  done
done

Verdict
Pass "x86-only commands"
