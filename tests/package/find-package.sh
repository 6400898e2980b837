# shellcheck shell=bash disable=SC2034 # Package is for the scripts that source it
# Sourced by the package tests: the one package that make-package.sh made, and
# its unpacking into a scratch folder of the test's own, never into the system.

# FindPackage FOLDER SUFFIX: sets Package to the package file FOLDER/*SUFFIX, or
# ends the test when there is none.
FindPackage() {
  local found=("$1"/*"$2")
  [ -f "${found[0]}" ] || Fail "no $2 in $1"
  Package=${found[0]}
}

# UnpackPackage SCRATCH: SCRATCH emptied, then Package unpacked into it:
# dpkg-deb -x for the .deb, unzip for the zip.
UnpackPackage() {
  rm -rf "$1"
  mkdir -p "$1"
  case $Package in
    *.deb) timeout 60 dpkg-deb -x "$Package" "$1" ;;
    *.zip) timeout 60 unzip -q "$Package" -d "$1" ;;
  esac
}
