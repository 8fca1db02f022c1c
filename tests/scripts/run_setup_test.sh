#!/usr/bin/env bash
# scripts/run in a copy of the tree with fake set-up steps: --help, --version and the audio-device
# list answer without the sample media being generated first (the other modes still get them), and
# stdout carries only what halcyone prints.
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)/scripts/run
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

tree=$tmp/tree
mkdir -p "$tree/scripts" "$tree/build/release/tools"
cp "$source" "$tree/scripts/run"
# The set-up steps talk on stdout on purpose: scripts/run must keep that off its own stdout.
printf '#!/usr/bin/env bash\necho "install-deps ran"\n' > "$tree/scripts/install-deps"
printf '#!/usr/bin/env bash\necho "build $*"\n' > "$tree/scripts/build"
cat > "$tree/build/release/halcyone" <<'FAKE'
#!/usr/bin/env bash
echo "halcyone $*"
FAKE
cat > "$tree/build/release/tools/make-media" <<'FAKE'
#!/usr/bin/env bash
echo "make-media $*" >> "$(dirname "$0")/../../../media.log"
mkdir "$1"
FAKE
chmod +x "$tree/scripts/"* "$tree/build/release/halcyone" "$tree/build/release/tools/make-media"

# Each case: arguments (one string, split on spaces), whether the media are generated first.
cases=(
  '--help|no'
  '-h|no'
  '--version|no'
  '-V|no'
  '--audio-device list|no'
  '--audio-device=list|no'
  '--seed 3 --help|no'
  '--print-plan|yes'
  '--no-dialog --windowed|yes'
  '--audio-device hdmi --no-dialog|yes'
  '--data list --no-dialog|yes'
)
for c in "${cases[@]}"; do
  IFS='|' read -r args generates <<< "$c"
  read -r -a argv <<< "$args"
  rm -rf "$tree/data" "$tree/media.log"
  status=0
  out=$(cd "$tmp" && DISPLAY=:99 "$tree/scripts/run" "${argv[@]}" 2> "$tmp/err") || status=$?
  [[ $status -eq 0 ]] || { fail "'$args': status $status: $(cat "$tmp/err")"; continue; }
  [[ "$out" == "halcyone $args" ]] || fail "'$args': stdout is '$out', not halcyone's alone"
  if [[ $generates == yes ]]; then
    [[ -d "$tree/data" ]] || fail "'$args': the sample media were not generated"
  else
    [[ ! -e "$tree/media.log" && ! -e "$tree/data" ]] || fail "'$args': the sample media were generated first"
  fi
done

# With no display, --help is still answered, not turned into a render.
out=$(cd "$tmp" && env -u DISPLAY -u WAYLAND_DISPLAY "$tree/scripts/run" --help 2> "$tmp/err") || fail "no display: status $?"
[[ "$out" == "halcyone --help" ]] || fail "no display: --help gave '$out'"

[[ $failures -eq 0 ]] || exit 1
echo "run: all cases passed"
