# shellcheck shell=bash disable=SC2034,SC2154 # it sets for the scripts that source it; $Work is the harness's
# Sourced by the Wayland tests: the compositor's user, and its programs'. The
# test's own when it is not root; nobody for root, since sway refuses root
# and a desktop's programs are not root either. That user must read the
# compositor's configuration and runtime folder, which are in $Work.
CompositorAs=()
if [ "$(id -u)" -eq 0 ]; then
  CompositorAs=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  chmod 755 "$Work"
fi

# GiveToCompositor PATH...: PATH is the compositor's user's.
GiveToCompositor() {
  [ ${#CompositorAs[@]} -eq 0 ] || chown -R nobody:nogroup "$@"
}
