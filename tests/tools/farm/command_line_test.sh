#!/usr/bin/env bash
# halcyone-farm's command line: every bad one is refused with one line and status 2 before anything
# is touched; failures found before any host is asked (no media, no hosts, a work folder of another
# render) are one line and status 1; --help and --version answer on stdout.
# Usage: command_line_test.sh HALCYONE_FARM MAKE_MEDIA
source "$(dirname "$0")/farm_test_lib.sh" "$@"
cd "$work"
echo "127.0.0.1:1" > hosts
ssh=(--sshloginfile hosts --parts 3 --seed 1 --data "$media")

# expect STATUS MESSAGE ARGS...: the farm ends with STATUS and its stderr is the one line MESSAGE
# (an extended regular expression).
expect() {
  local status=$1 message=$2 got=0
  shift 2
  "$farm" "$@" > out.txt 2> err.txt || got=$?
  [[ $got -eq $status ]] || fail "'$*': status $got, not $status: $(cat err.txt)"
  [[ $(wc -l < err.txt) -eq 1 ]] || fail "'$*': not one line: $(cat err.txt)"
  grep -Eq "^halcyone-farm: $message" err.txt || fail "'$*': '$(cat err.txt)' does not say '$message'"
  [[ ! -s out.txt ]] || fail "'$*' wrote to stdout: $(cat out.txt)"
}

expect 2 "name the machines" --parts 3 out.mp4
expect 2 "--parts N is needed" --slurm out.mp4
expect 2 "--parts takes a count" --slurm --parts 0 out.mp4
expect 2 "--seed takes an unsigned 32-bit number, not '4294967296'" --slurm --parts 2 --seed 4294967296 out.mp4
expect 2 "--seed takes" --slurm --parts 2 --seed=-1 out.mp4
expect 2 "--fsaa takes 0, 2 or 4" --slurm --parts 2 --fsaa 3 out.mp4
expect 2 "--size takes WxH" --slurm --parts 2 --size 320 out.mp4
expect 2 "--from takes a time" --slurm --parts 2 --from 'x; rm -rf ~' out.mp4
expect 2 "--sshloginfile and --slurm exclude each other" --slurm --sshloginfile hosts --parts 2 out.mp4
expect 2 "--only, --wait and --sbatch go with --slurm" "${ssh[@]}" --only 2 out.mp4
expect 2 "--ssh, --shared and --keep-parts go with --sshloginfile" --slurm --parts 2 --keep-parts out.mp4
expect 2 "--only names part 4 of 3" --slurm --parts 3 --only 2,4 out.mp4
expect 2 "'out.avi' is no video name" "${ssh[@]}" out.avi
expect 2 "unknown option '--part'" --slurm --part 2 out.mp4
expect 2 "option '--parts' needs a value" --slurm --parts
expect 2 "one output file only" "${ssh[@]}" a.mp4 b.mp4
expect 2 "name the output file" "${ssh[@]}"
expect 1 "no media folder at 'nowhere'" --sshloginfile hosts --parts 3 --data nowhere out.mp4
expect 1 "cannot read the sshloginfile 'missing'" --sshloginfile missing --parts 3 --data "$media" out.mp4
echo ":" > local-hosts
expect 1 "the sshloginfile names this machine" --sshloginfile local-hosts --parts 3 --data "$media" out.mp4
mkdir 'braces{= 1 =}'
expect 1 "'.*braces\{= 1 =\}' holds a brace" --sshloginfile hosts --parts 3 --data 'braces{= 1 =}' out.mp4
expect 1 "'a\{\}b' holds a brace" "${ssh[@]}" --halcyone 'a{}b' out.mp4
mkdir folder.mp4
expect 1 "'.*folder.mp4' is not a regular file" "${ssh[@]}" folder.mp4
rm -rf out.mp4.farm
[[ ! -e out.mp4 ]] || fail "a refused command line wrote out.mp4"

# A host that does not answer is named; the work folder it leaves belongs to that render alone.
if command -v parallel > /dev/null; then
  expect 1 "host 127.0.0.1:1 does not run halcyone --version" "${ssh[@]}" held.mp4
  expect 1 ".*held.mp4.farm holds the parts of another render" --sshloginfile hosts --parts 3 --seed 2 --data "$media" held.mp4
fi

"$farm" --help > help.txt || fail "--help"
grep -q '^Usage: halcyone-farm --sshloginfile FILE --parts N' help.txt || fail "--help: $(head -n 3 help.txt)"
[[ $(awk 'length > 80' help.txt | wc -l) -eq 0 ]] || fail "--help is wider than 80 columns"
[[ $("$farm" --version) =~ ^halcyone-farm\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version: $("$farm" --version)"
echo "farm command line: all checks passed"
