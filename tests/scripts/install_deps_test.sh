#!/usr/bin/env bash
# scripts/install-deps against a fake dpkg database: a package counts only when its instance for the
# machine's architecture (or its architecture-independent one) is installed, a second architecture
# neither hides nor stands in for it, and apt's own output goes to stderr, not stdout.
set -euo pipefail
script=$(cd "$(dirname "$0")/../.." && pwd)/scripts/install-deps
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Fakes on PATH: dpkg and dpkg-query answer from $tmp/db ("name arch status" lines, status as
# dpkg-query's two-letter abbreviation), apt-get logs its arguments and talks on stdout, as apt does.
mkdir "$tmp/bin"
cat > "$tmp/bin/dpkg" <<'FAKE'
#!/usr/bin/env bash
[[ "$1" == --print-architecture ]] && { echo amd64; exit 0; }
exit 2
FAKE
cat > "$tmp/bin/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
format='${Package}\n'
names=()
for arg in "$@"; do
  case "$arg" in
    -W|--show) ;;
    -f=*|--showformat=*) format=${arg#*=} ;;
    -*) echo "fake dpkg-query: unexpected option $arg" >&2; exit 2 ;;
    *) names+=("$arg") ;;
  esac
done
status=0
for want in "${names[@]}"; do
  wantName=${want%%:*}
  wantArch=; [[ "$want" == *:* ]] && wantArch=${want#*:}
  found=false
  while read -r name arch abbrev; do
    [[ "$name" == "$wantName" && ( -z "$wantArch" || "$arch" == "$wantArch" ) ]] || continue
    found=true
    case "$abbrev" in ii) long="install ok installed" ;; *) long="unknown ok not-installed" ;; esac
    line=${format//'${Package}'/$name}
    line=${line//'${binary:Package}'/$name:$arch}
    line=${line//'${Architecture}'/$arch}
    line=${line//'${db:Status-Abbrev}'/$abbrev }
    line=${line//'${Status}'/$long}
    printf '%b' "$line"
  done < "$FAKE_DB"
  $found || { echo "dpkg-query: no packages found matching $want" >&2; status=1; }
done
exit $status
FAKE
cat > "$tmp/bin/apt-get" <<'FAKE'
#!/usr/bin/env bash
echo "$*" >> "$FAKE_APT_LOG"
echo "Reading package lists... Done"
FAKE
printf '#!/usr/bin/env bash\nexec "$@"\n' > "$tmp/bin/sudo"
chmod +x "$tmp/bin/"*

run() {  # run DB_FILE [ARGS...]: sets $out, $err, $status and $apt (the apt-get calls)
  local db=$1
  shift
  : > "$tmp/apt.log"
  status=0
  PATH="$tmp/bin:$PATH" FAKE_DB="$db" FAKE_APT_LOG="$tmp/apt.log" "$script" "$@" \
    > "$tmp/out" 2> "$tmp/err" || status=$?
  out=$(cat "$tmp/out")
  err=$(cat "$tmp/err")
  apt=$(cat "$tmp/apt.log")
}

# The package list, learnt from a machine where nothing is installed.
: > "$tmp/empty.db"
run "$tmp/empty.db" --tests
install_line=$(grep '^install ' <<< "$apt") || { echo "FAIL: nothing installed on an empty machine: $err" >&2; exit 1; }
read -r -a wanted <<< "${install_line#install -y -q --no-install-recommends }"
[[ ${#wanted[@]} -gt 20 ]] || { echo "FAIL: too few packages asked for: $install_line" >&2; exit 1; }
for p in "${wanted[@]}"; do
  [[ "$p" == *:amd64 ]] || fail "apt is asked for '$p', not for the machine's architecture"
done
[[ -z "$out" ]] || fail "apt's output reached stdout: $out"
grep -q 'Reading package lists' <<< "$err" || fail "apt's output is not on stderr: $err"
names=("${wanted[@]%:amd64}")

# Each case: the database (every package as "$p amd64 ii" unless the case says otherwise for sdl
# and fonts), then whether apt must install, and what.
#   name | lines for libsdl2-dev | lines for fonts-dejavu-core | expected install arguments ('' = none)
cases=(
  'all native|libsdl2-dev amd64 ii|fonts-dejavu-core all ii|'
  'a second architecture installed too|libsdl2-dev amd64 ii;libsdl2-dev i386 ii|fonts-dejavu-core all ii|'
  'a second architecture known but not installed|libsdl2-dev amd64 ii;libsdl2-dev i386 un|fonts-dejavu-core all ii|'
  'only the second architecture installed|libsdl2-dev i386 ii|fonts-dejavu-core all ii|libsdl2-dev:amd64'
  'the native one removed, the other installed|libsdl2-dev i386 ii;libsdl2-dev amd64 rc|fonts-dejavu-core all ii|libsdl2-dev:amd64'
  'an architecture-independent package missing|libsdl2-dev amd64 ii||fonts-dejavu-core:amd64'
)
for c in "${cases[@]}"; do
  IFS='|' read -r name sdl fonts expect <<< "$c"
  db="$tmp/case.db"
  : > "$db"
  for p in "${names[@]}"; do
    case "$p" in
      libsdl2-dev) tr ';' '\n' <<< "$sdl" >> "$db" ;;
      fonts-dejavu-core) [[ -n "$fonts" ]] && echo "$fonts" >> "$db" ;;
      *) echo "$p amd64 ii" >> "$db" ;;
    esac
  done
  run "$db" --tests
  [[ $status -eq 0 ]] || fail "$name: status $status: $err"
  [[ -z "$out" ]] || fail "$name: stdout is not empty: $out"
  if [[ -z "$expect" ]]; then
    [[ -z "$apt" ]] || fail "$name: apt ran although everything is present: $apt"
  else
    got=$(grep '^install ' <<< "$apt" || true)
    [[ "$got" == "install -y -q --no-install-recommends $expect" ]] || fail "$name: apt was asked '$got', not for $expect"
  fi
done

run "$tmp/empty.db" --bogus
[[ $status -eq 2 && -z "$apt" ]] || fail "an unknown option: status $status, apt '$apt'"

[[ $failures -eq 0 ]] || exit 1
echo "install-deps: all cases passed"
