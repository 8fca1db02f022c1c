#!/usr/bin/env bash
# Run on demand (about twice scripts/package's time, no network): builds the packages of the
# current commit twice, in two clones at different paths, and requires the same bytes from both;
# then lintian --pedantic on every package (no error, no warning).
# Usage: tests/package/reproducible_test.sh [WORK_DIR]   (WORK_DIR is kept; default a temporary one)
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
if [[ $# -ge 1 ]]; then
  work=$1
  mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
say() { echo "reproducible: $*" >&2; }
fail() { echo "FAIL: $*" >&2; exit 1; }

commit=$(git -C "$source" rev-parse HEAD)
[[ -z $(git -C "$source" status --porcelain --untracked-files=no) ]] ||
  say "note: uncommitted changes are not part of this check; it builds commit $commit"

# Two paths of different lengths, so that no build path can hide in the packages.
trees=("$work/one/halcyone" "$work/second-tree/src/halcyone")
for tree in "${trees[@]}"; do
  rm -rf "$tree"
  git clone --quiet --shared --no-checkout "$source" "$tree"
  git -C "$tree" checkout --quiet --detach "$commit"
  say "building the packages in $tree"
  (cd "$tree" && scripts/package > "$tree.debs" 2> "$tree.log") || { tail -n 30 "$tree.log" >&2; fail "scripts/package in $tree"; }
done

mapfile -t first < "${trees[0]}.debs"
[[ ${#first[@]} -eq 2 ]] || fail "expected two packages, got: ${first[*]}"
for deb in "${first[@]}"; do
  a=${trees[0]}/$deb
  b=${trees[1]}/$deb
  [[ -f "$b" ]] || fail "the second build wrote no $deb"
  if ! cmp -s "$a" "$b"; then
    # Say which members and files differ before failing.
    for side in a b; do
      mkdir -p "$work/diff/$side"
      dpkg-deb -R "${!side}" "$work/diff/$side/$(basename "$deb")"
    done
    diff -r "$work/diff/a" "$work/diff/b" >&2 || true
    command -v diffoscope > /dev/null && diffoscope "$a" "$b" >&2 || true
    fail "$(basename "$deb") differs between the two builds"
  fi
  say "identical: $(basename "$deb") ($(sha256sum < "$a" | cut -c1-16))"
done

for deb in "${first[@]}"; do
  status=0
  lintian --pedantic --display-info --fail-on error,warning "${trees[0]}/$deb" > "$work/lintian" 2>&1 || status=$?
  grep -v 'running with root privileges' "$work/lintian" >&2 || true
  [[ $status -eq 0 ]] || fail "lintian on $(basename "$deb") (status $status)"
done
echo "reproducible: both builds gave the same packages, and lintian passes them"
