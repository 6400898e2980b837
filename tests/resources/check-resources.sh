#!/usr/bin/env bash
# Reads the resources of one built Windows executable (icoutils' wrestool) and
# fails, naming each thing that is wrong:
#  - the manifest (type 24, id 1) is well-formed XML and asks, each in the
#    namespace Windows reads it from, for the user's rights (asInvoker), Windows
#    7, 8, 8.1 and 10/11, per-monitor DPI awareness, and Common Controls 6;
#    Wine runs an exe whose manifest is cut short, so only this check sees it;
#  - the version block (type 16) says VERSION in its fixed part and its strings,
#    with the product name, the file's name and the copyright line;
#  - with "icon", the file icon: one icon group of 16 to 256 pixel images.
# usage: check-resources.sh BINARY VERSION FILE_DESCRIPTION [icon]
set -uo pipefail
binary=$1 version=$2 description=$3 icon=${4:-}
name=$(basename "$binary")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/bezier-resources.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# shellcheck source=tests/support/verdict.sh
. "$(dirname "$0")/../support/verdict.sh"

[ -f "$binary" ] || Fail "$binary does not exist"
FailLater
listing=$(timeout 30 wrestool -l "$binary" 2>&1)
echo "$listing"

# The manifest.
if grep -q -- '^--type=24 --name=1 ' <<<"$listing" &&
   timeout 30 wrestool -x --raw --type=24 --name=1 "$binary" >"$scratch/manifest.xml" &&
   timeout 30 xmllint --noout "$scratch/manifest.xml" 2>"$scratch/xmllint.err"; then
  Pass "$name: manifest: well-formed XML"
  # Asks XPATH of the manifest; the answer goes to standard output.
  Manifest() { timeout 30 xmllint --xpath "$1" "$scratch/manifest.xml" 2>/dev/null; }
  asm1=urn:schemas-microsoft-com:asm.v1 asm3=urn:schemas-microsoft-com:asm.v3
  ExpectManifest() {
    local what=$1 xpath=$2 want=$3 got
    got=$(Manifest "$xpath")
    [ "$got" = "$want" ] && Pass "$name: manifest: $what" || Fail "$name: manifest: $what is '$got', expected '$want'"
  }
  ExpectManifest "requested execution level" \
    "string(//*[local-name()='trustInfo' and namespace-uri()='$asm3']//*[local-name()='requestedExecutionLevel' and namespace-uri()='$asm3']/@level)" \
    asInvoker
  ExpectManifest "dpiAware" \
    "string(//*[local-name()='windowsSettings' and namespace-uri()='$asm3']/*[local-name()='dpiAware' and namespace-uri()='http://schemas.microsoft.com/SMI/2005/WindowsSettings'])" \
    true/pm
  ExpectManifest "dpiAwareness" \
    "string(//*[local-name()='windowsSettings' and namespace-uri()='$asm3']/*[local-name()='dpiAwareness' and namespace-uri()='http://schemas.microsoft.com/SMI/2016/WindowsSettings'])" \
    "PerMonitorV2, PerMonitor"
  controls="//*[local-name()='dependency' and namespace-uri()='$asm1']/*[local-name()='dependentAssembly']/*[local-name()='assemblyIdentity' and @name='Microsoft.Windows.Common-Controls']"
  ExpectManifest "Common Controls version" "string($controls/@version)" 6.0.0.0
  ExpectManifest "Common Controls key" "string($controls/@publicKeyToken)" 6595b64144ccf1df
  # Windows 7, 8, 8.1, 10 and 11, in that order.
  systems=$(Manifest "//*[local-name()='compatibility' and namespace-uri()='urn:schemas-microsoft-com:compatibility.v1']/*[local-name()='application']/*[local-name()='supportedOS']/@Id" |
            sed -n 's/^ *Id="\(.*\)"$/\1/p' | tr '\n' ' ')
  want="{35138b9a-5d96-4fbd-8e2d-a2440225f93a} {4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38} {1f676c76-80e1-4239-95bb-83d0f6d0da78} {8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a} "
  [ "$systems" = "$want" ] && Pass "$name: manifest: supportedOS Windows 7, 8, 8.1, 10/11" ||
    Fail "$name: manifest: supportedOS is '$systems', expected '$want'"
else
  Fail "$name: no well-formed manifest of type 24, id 1: $(cat "$scratch/xmllint.err" 2>/dev/null)"
fi

# The version block: VS_FIXEDFILEINFO after its signature 0xFEEF04BD holds the
# file and product versions as four 16-bit parts, high word first; the strings
# are UTF-16, each key followed by its value.
if grep -q -- '^--type=16 --name=1 ' <<<"$listing" &&
   timeout 30 wrestool -x --raw --type=16 --name=1 "$binary" >"$scratch/version.bin"; then
  IFS=. read -ra parts <<<"$version.0.0.0"
  four="${parts[0]}.${parts[1]}.${parts[2]}.${parts[3]}"
  at=$(LC_ALL=C grep -obUaP '\xbd\x04\xef\xfe' "$scratch/version.bin" | head -n1 | cut -d: -f1)
  if [ -n "$at" ]; then
    read -ra words <<<"$(od -A n -t u2 -j $((at + 8)) -N 16 "$scratch/version.bin")"
    fixed_file="${words[1]}.${words[0]}.${words[3]}.${words[2]}"
    fixed_product="${words[5]}.${words[4]}.${words[7]}.${words[6]}"
    [ "$fixed_file" = "$four" ] && [ "$fixed_product" = "$four" ] && Pass "$name: version: fixed part $four" ||
      Fail "$name: version: fixed part says file $fixed_file, product $fixed_product, expected $four"
  else
    Fail "$name: version: no fixed part (signature 0xFEEF04BD)"
  fi
  iconv -f UTF-16LE -t UTF-8 "$scratch/version.bin" 2>/dev/null | tr '\0' '\n' | grep -av '^$' >"$scratch/version.txt"
  VersionString() { grep -a -A1 "$1\$" "$scratch/version.txt" | sed -n 2p; }
  for pair in "FileVersion=$version" "ProductVersion=$version" "ProductName=bezier" \
              "FileDescription=$description" "OriginalFilename=$name" \
              "LegalCopyright=Copyright (c) 2026 The bezier authors" "CompanyName=The bezier authors"; do
    key=${pair%%=*} want=${pair#*=}
    got=$(VersionString "$key")
    [ "$got" = "$want" ] && Pass "$name: version: $key '$got'" || Fail "$name: version: $key is '$got', expected '$want'"
  done
else
  Fail "$name: no version block (type 16, id 1)"
fi

# The file icon: the first icon group is the one Explorer shows.
if [ "$icon" = icon ]; then
  if grep -q -- '^--type=14 --name=1 ' <<<"$listing" &&
     timeout 30 wrestool -x --type=14 --name=1 "$binary" >"$scratch/icon.ico"; then
    sizes=$(timeout 30 icotool -l "$scratch/icon.ico" | sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\) .*/\1x\2/p' | tr '\n' ' ')
    want="16x16 24x24 32x32 48x48 64x64 256x256 "
    [ "$sizes" = "$want" ] && Pass "$name: icon: $sizes" || Fail "$name: icon: images are '$sizes', expected '$want'"
  else
    Fail "$name: no icon group (type 14, id 1)"
  fi
fi
Verdict
