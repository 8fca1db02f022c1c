#!/usr/bin/env bash
# The Windows superbuild unpacks only tarballs whose SHA-256 is the one pinned in SHA256SUMS: each
# case configures it against a third_party folder with one thing changed, and a tarball changed
# after configuring is refused when its step runs. Nothing is compiled.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

# A third_party folder of links to the real tarballs and a copy of the sums.
fresh_third_party() {
  rm -rf "$tmp/tp" "$tmp/b" "$tmp/prefix" && mkdir "$tmp/tp"
  for f in "$root"/third_party/*.tar.xz; do ln -s "$f" "$tmp/tp/"; done
  cp "$root/third_party/SHA256SUMS" "$tmp/tp/SHA256SUMS"
}
# Replaces the linked tarball whose name starts with $1 by a copy with one more byte.
grow_tarball() {
  local name
  name=$(basename "$root"/third_party/"$1"*.tar.xz)
  rm "$tmp/tp/$name" && cp "$root/third_party/$name" "$tmp/tp/$name" && printf 'x' >> "$tmp/tp/$name"
}
configure() {
  cmake -S "$root/cmake/windows/superbuild" -B "$tmp/b" \
    -DHALCYONE_TARGET_TOOLCHAIN="$root/cmake/toolchains/x86_64-w64-mingw32.cmake" \
    -DHALCYONE_DEPS_PREFIX="$tmp/prefix" -DHALCYONE_THIRD_PARTY_DIR="$tmp/tp" 2>&1
}
check() {  # name, wanted exit status, texts the output must hold (';' between), exit status, output
  local missing=0 text
  IFS=';' read -ra texts <<< "$3"
  for text in "${texts[@]}"; do [[ $5 == *"$text"* ]] || missing=1; done
  if [[ $4 != "$2" || $missing == 1 ]]; then
    echo "FAIL: $1: exit $4 (wanted $2), output: $5"
    failures=$((failures + 1))
  elif [[ -n $(find "$tmp/b" -name 'kiss_fft.c' 2>/dev/null) ]]; then
    echo "FAIL: $1: a tarball was unpacked"
    failures=$((failures + 1))
  fi
}

# case: name | change to the fresh folder (run by eval) | wanted exit status | texts the output must hold
# shellcheck disable=SC2034  # used by a case, through eval
other_sum=$(printf 'not the tarball' | sha256sum | cut -c1-64)
# shellcheck disable=SC2016  # expanded by eval
cases=(
  'the pinned tarballs|true|0|Generating done'
  'one sum altered|sed -i "/ kissfft-/ s/^[0-9a-f]*/$other_sum/" "$tmp/tp/SHA256SUMS"|1|SHA-256 mismatch, refusing to unpack;tp/kissfft-'
  'one tarball changed|grow_tarball libpng-|1|SHA-256 mismatch, refusing to unpack;tp/libpng-'
  'one sum missing|sed -i "/ mpg123-/d" "$tmp/tp/SHA256SUMS"|1|no SHA-256 pinned;tp/mpg123-'
  'one sum cut short|sed -i "/ CLI11-/ s/^\([0-9a-f]\{8\}\)[0-9a-f]*/\1/" "$tmp/tp/SHA256SUMS"|1|no SHA-256 pinned;tp/CLI11-'
  'one tarball missing|rm "$tmp"/tp/libjpeg-turbo-*.tar.xz|1|tarball is missing;tp/libjpeg-turbo-'
  'no sums file|rm "$tmp/tp/SHA256SUMS"|1|no sums file at'
)
for c in "${cases[@]}"; do
  IFS='|' read -r name change want text <<< "$c"
  fresh_third_party
  eval "$change"
  set +e
  out=$(configure)
  got=$?
  set -e
  check "$name" "$want" "$text" "$got" "$out"
done

# Changed between configuring and unpacking: ExternalProject checks the pinned sum itself.
fresh_third_party
configure > /dev/null
grow_tarball kissfft-
set +e
out=$(cmake --build "$tmp/b" --target kissfft 2>&1)
got=$?
set -e
check "changed after configuring" 2 "does not match expected value" "$got" "$out"

echo "windows superbuild sums: $(( ${#cases[@]} + 1 )) cases, $failures failed"
[[ $failures -eq 0 ]]
