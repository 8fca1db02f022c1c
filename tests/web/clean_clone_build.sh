#!/usr/bin/env bash
# The browser build from a clean clone, with no network: clones the committed tree, runs
# scripts/build-web in it twice inside a network namespace of its own (no route anywhere), cold and
# then cached, and checks what it laid out: index.html at the folder's and the zip's root, the script,
# the WebAssembly, the media, every bundled library's licence, and no address outside the folder in
# the page. Then the WebAssembly's --print-plan, under node, must equal the Linux program's for a
# table of seeds, and its still frame in headless Chromium must match the Linux program's --frames
# (tests/web/still_frame_check.sh). Prints both build times. Exit 77 when the network cannot be cut off here.
#   tests/web/clean_clone_build.sh [REPO]   (default: the repository this script is in)
set -euo pipefail
repo=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

offline=(unshare --net)
[[ $(id -u) -eq 0 ]] || offline=(unshare --user --map-root-user --net)
if ! "${offline[@]}" true 2> /dev/null; then
  echo "SKIP: cannot cut this test off the network (unshare --net is not allowed here)"
  exit 77
fi
command -v emcc > /dev/null || { echo "SKIP: no emscripten (scripts/install-deps --web)"; exit 77; }

git clone -q --no-hardlinks "$repo" "$tmp/clone"
cd "$tmp/clone"
export HALCYONE_BUILD_JOBS=${HALCYONE_BUILD_JOBS:-4}
for run in cold cached; do
  start=$(date +%s)
  if ! "${offline[@]}" env HOME="$tmp/home" scripts/build-web > "$tmp/build-$run.log" 2>&1; then
    tail -30 "$tmp/build-$run.log" >&2
    fail "scripts/build-web ($run) failed offline"
    exit 1
  fi
  echo "web build from a clean clone, $run: $(( $(date +%s) - start )) s"
done
grep -q 'web libraries: cached' "$tmp/build-cached.log" || fail "the second build did not reuse the cached libraries"

site=dist/halcyone-web
for f in index.html page.js halcyone.js halcyone.wasm data/1.mp3 data/11.mp3 data/title1.jpg data/party.jpg \
         LICENSE.txt NOTES.txt licenses/sdl2/LICENSE.txt licenses/mpg123/COPYING licenses/libjpeg-turbo/LICENSE.md \
         licenses/kissfft/COPYING licenses/cli11/LICENSE licenses/gl4es/LICENSE licenses/glu/LICENSE \
         licenses/dejavu-fonts/copyright; do
  [[ -s $site/$f ]] || fail "$site/$f is missing or empty"
done
grep -q 'SGI FREE SOFTWARE LICENSE B' "$site/licenses/glu/LICENSE" || fail "GLU's licence is not SGI's"
grep -q 'source' "$site/NOTES.txt" && grep -q 'LGPL' "$site/NOTES.txt" || fail "NOTES.txt does not say where mpg123's source is"
# Nothing from outside the folder: no absolute address in the page or its script.
if grep -Eo '(src|href)=["'"'"'](https?:)?//[^"'"'"']+' "$site/index.html" "$site/page.js"; then
  fail "the page names an address outside its folder"
fi
zips=(dist/halcyone-*-web.zip)
[[ -f ${zips[0]} ]] || fail "no dist/halcyone-VERSION-web.zip"
python3 - "${zips[0]}" <<'PY' || fail "the zip does not hold the folder's files at its root"
import sys, zipfile
names = set(zipfile.ZipFile(sys.argv[1]).namelist())
need = {'index.html', 'halcyone.js', 'halcyone.wasm', 'data/1.mp3'}
sys.exit(0 if need <= names else 1)
PY

# The same plan as the Linux program's, byte for byte (build-web built only the Linux tools).
cmake --build build/release -j "$HALCYONE_BUILD_JOBS" --target halcyone > /dev/null
for seed in 0 1 42 31337 4294967295; do
  web=$(node --no-experimental-fetch "$repo/tests/web/run_in_node.js" build/web/halcyone.js build/sample-media \
        --seed "$seed" --print-plan 2> /dev/null) || fail "the WebAssembly's --print-plan failed for seed $seed"
  linux=$(build/release/halcyone --print-plan --seed "$seed" --data build/sample-media 2> /dev/null)
  [[ -n $web && $web == "$linux" ]] || fail "seed $seed: the WebAssembly's plan differs from the Linux program's"
done
# The still frame against the Linux program's --frames, in headless Chromium.
bash "$repo/tests/web/still_frame_check.sh" "$tmp/clone" || [[ $? -eq 77 ]] || fail "the still frame differs from the Linux program's"
echo "clean-clone web build: $failures failed"
[[ $failures -eq 0 ]]
