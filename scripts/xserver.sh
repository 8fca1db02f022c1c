# Sourced by scripts: start_xserver WxH starts Xvfb with a window manager on a free display and
# exports DISPLAY; stop_xserver ends both.
xserver_pids=()

start_xserver() {
  local size=${1:-1280x1024}
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xserver_pids+=($!)
  local number
  read -r -t 20 number <"$fifo" || { echo "xserver: Xvfb did not start" >&2; rm -f "$fifo"; return 1; }
  rm -f "$fifo"
  export DISPLAY=":$number"
  jwm >/dev/null 2>&1 &
  xserver_pids+=($!)
  sleep 0.5
}

stop_xserver() {
  local pid
  for pid in "${xserver_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${xserver_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  xserver_pids=()
}
