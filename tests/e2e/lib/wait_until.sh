# Sourced by the end-to-end tests, on Linux and under wine.
# wait_until SECONDS COMMAND...: runs COMMAND until it succeeds; status 1 when SECONDS pass first.
# Every check of something the demo does in its own time goes through this: a loaded machine only
# makes the wait longer, never the check wrong.
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.2
  done
}
