#!/usr/bin/env bash
# halcyone.exe under wine in the test X server (with jwm): the setup dialog that a start without
# options shows, its Escape, close box and Quit; Run into the windowed demo with its loading bar
# and scene, SPACE for the debug overlay, ESC; and the arrow keys moving the time to the end.
# The media are found in .\data by the program's own search. Every wait polls with a time-out.
source "$(dirname "$0")/lib/wine.sh"
source "$(dirname "$0")/lib/wine_cases.sh"
ln -s "$media" "$work/data"
cd "$work"

group=""
end_group() {
  if [[ -n $group ]]; then kill -KILL -- "-$group" 2>/dev/null || true; fi
  group=""
}
trap 'end_group; cleanup_wine' EXIT

# start CASE ARGS...: halcyone.exe, as the one case running.
start() {
  start_case "$exe" "$@"
  group=$started
}
# expect_exit_0 SECONDS
expect_exit_0() {
  wait_until "$1" ended || fail "still running after $1 s"
  group=""
  expect_exit 0 0
}
no_window() { [[ -z $(window_id "$1") ]]; }

shot() { import -window "$1" "png:$2" 2>/dev/null; }
# pixels FILE COLOUR FUZZ [GEOMETRY]: how many pixels are within FUZZ of COLOUR (inside a crop).
pixels() {
  local crop=()
  [[ -n ${4:-} ]] && crop=(-crop "$4" +repage)
  convert "$1" "${crop[@]}" -alpha off -fuzz "$3" -fill black +opaque "$2" -fill white -opaque "$2" \
    -colorspace gray -format '%[fx:round(mean*w*h)]' info:
}

# --- the dialog: Escape is ignored, the close box ends the program ---------------------------------
# The dialog's controls, from its template in dialog units (6 x 13 px base units, 8-point font).
run_button=$(centre 7 149 58 15)
quit_button=$(centre 7 167 58 15)
fullscreen_box=$(centre 13 19 48 10)
music_box=$(centre 13 31 35 10)
fsaa_off=$(centre 12 98 50 13)

open_dialog() {
  start "$@" --verbose
  dialog=$(wait_window "Halcyone" 120)
  read -r w h < <(xwininfo -id "$dialog" | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w, h}')
  [[ "$w x $h" == "120 x 314" ]] || fail "dialog client area $w x $h, expected 120 x 314"
  timeout 10 xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || true
  timeout 10 xdotool windowfocus --sync "$dialog" || fail "cannot focus the dialog"
}

open_dialog "Escape, then the close box"
shot "$dialog" before.png
xdotool key Escape
# Events arrive in order: once the click on Music shows, Escape has been handled and left the
# dialog up.
click $music_box
music_changed() {
  running && shot "$dialog" after.png &&
    [[ $(compare -metric AE before.png after.png null: 2>&1 || true) != 0 ]]
}
wait_until 30 music_changed || fail "the dialog did not answer a click after Escape"
[[ -n $(window_id "Halcyone") ]] || fail "the dialog closed on Escape"
read -r x y < <(xwininfo -id "$dialog" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}')
read -r _ _ frame_top frame_bottom < <(xprop -id "$dialog" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
title=$((frame_top - frame_bottom))
# jwm puts the close box last in the title bar, a square as high as the bar.
xdotool mousemove $((x + 120 - title / 2)) $((y - title / 2 - 1)) click 1
expect_exit_0 30
grep -q '^halcyone: settings' err && fail "the demo was started"

open_dialog "Quit"
click $quit_button
expect_exit_0 30
grep -q '^halcyone: settings' err && fail "the demo was started"

# --- Run: the windowed demo, its loading bar, the scene, SPACE and ESC -----------------------------
open_dialog "Run, windowed"
click $fullscreen_box
click $fsaa_off
click $run_button
# The loading bar: the 800 x 600 canvas's outline and fill from 295,293 to 505,307, stretched over
# 1024 x 768, on white with nothing else. Loading takes about as long as a screenshot: the program
# is held still (SIGSTOP) while each look is taken and read, so that it cannot finish loading
# between two.
# The VSYNC box comes first where the system cannot sync to the display (wine on Mesa usually can).
bar=290x30+372+370
first_frame() { grep -q '^halcyone: first frame' err; }
saw_bar=0
look_for_bar() {
  running
  first_frame && return 0
  kill -STOP -- "-$group"
  local windows all=0 bar_only=0
  windows=$(xwininfo -root -tree 2>/dev/null || true)
  demo=$(awk '/"Halcyone :: Mirelight": \(/ { print $1; exit }' <<<"$windows")
  if [[ -n $demo ]] && shot "$demo" loading.png; then
    all=$((1024 * 768 - $(pixels loading.png white 4%)))
    bar_only=$((290 * 30 - $(pixels loading.png white 4% "$bar")))
  fi
  kill -CONT -- "-$group"
  if grep -q '"VSYNC!": (' <<<"$windows"; then
    box=$(window_id "VSYNC!")
    xdotool mousemove --window "$box" 10 10 windowfocus --sync "$box" key Return
    wait_until 30 no_window "VSYNC!" || fail "the VSYNC box did not go away on Return"
  fi
  if ((bar_only > 300 && all - bar_only < 500)); then
    saw_bar=1
    return 0
  fi
  return 1
}
# Looked for without a pause between looks: the bar may be up for less than a second.
deadline=$((SECONDS + 120))
until look_for_bar; do
  ((SECONDS < deadline)) || fail "neither the loading bar nor a first frame"
done
((saw_bar)) || fail "the first frame came before the loading bar was seen"
wait_until 120 first_frame || fail "no first frame after the loading bar"
grep -qx 'halcyone: settings 1024x768 fullscreen=0 music=1 fsaa=0' err || fail "not the settings chosen"
[[ -z $(window_id "Halcyone") ]] || fail "the dialog stayed after Run"

# The scene: strands in shades of grey over the whole picture, no loading bar.
scene_shown() {
  running && shot "$demo" scene.png &&
    (($(convert scene.png -colorspace gray -format '%[fx:round(standard_deviation*1000)]' info:) > 100))
}
wait_until 60 scene_shown || fail "no scene after the first frame"

xdotool windowfocus --sync "$demo"
plain=$(pixels scene.png red 30%)
xdotool key space
overlay_shown() { running && shot "$demo" overlay.png && (($(pixels overlay.png red 30%) > plain + 3000)); }
wait_until 30 overlay_shown || fail "SPACE did not show the red overlay"
xdotool key space
overlay_hidden() { running && shot "$demo" hidden.png && (($(pixels hidden.png red 30%) < plain + 300)); }
wait_until 30 overlay_hidden || fail "a second SPACE did not hide the overlay"

xdotool key Escape
expect_exit_0 30

# --- the arrow keys: SHIFT+RIGHT runs the time to the end, long before it would get there -------
args=(--seed 7 --no-music)
status=$(run_exe --print-plan "${args[@]}")
[[ $status == 0 ]] || fail "--print-plan: status $status"
end_s=$(python3 -c 'import json, sys; p = json.load(sys.stdin); print((p["effectWindow"][1]["endMs"] + p["endTailMs"]) // 1000)' <"$work/out")
start "SHIFT+RIGHT to the end" --no-dialog --windowed --fsaa 0 --verbose "${args[@]}"
demo=$(wait_window "Halcyone :: Mirelight" 120)
box=$(window_id "VSYNC!")
if [[ -n $box ]]; then
  xdotool mousemove --window "$box" 10 10 windowfocus --sync "$box" key Return
  wait_until 30 no_window "VSYNC!" || fail "the VSYNC box did not go away on Return"
fi
wait_until 120 first_frame || fail "no first frame"
xdotool windowfocus --sync "$demo" keydown shift keydown Right
# Left alone, the clock would need end_s seconds from its start: ending well before that (a margin
# for the start-up that came before the first frame was seen) is the keys' doing.
wait_until $((end_s - 20)) ended || { xdotool keyup Right keyup shift; fail "still running $((end_s - 20)) s after the first frame, with the run $end_s s long"; }
xdotool keyup Right keyup shift
expect_exit_0 1
echo "ok"
