#!/usr/bin/env bash
# halcyone.scr under wine in the test X server: the name Windows lists it by; the settings dialog
# (/c) and what its OK and Cancel leave in screensaver.ini; /s over the whole screen, ended with
# status 0 by a mouse move, a key, a click or another window taking the focus, with the saved
# settings in force (and the defaults, with one line, when the file is malformed); /p in a child of
# a window another program made, drawn at its size, ended when that window is destroyed; and the
# bad forms. Every wait polls with a time-out.
source "$(dirname "$0")/lib/wine.sh"
source "$(dirname "$0")/lib/wine_cases.sh"
scr=$windows_build/halcyone.scr
parent_exe=$windows_build/preview-parent.exe
[[ -f $scr && -f $parent_exe ]] || fail "no halcyone.scr or preview-parent.exe in $windows_build"
cd "$work"

# The user's settings file in the private prefix (wine names the Windows user after the Unix one).
ini=$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Halcyone/screensaver.ini
ini_windows="C:\\users\\$(id -un)\\AppData\\Roaming\\Halcyone\\screensaver.ini"
rm -rf "$(dirname "$ini")"  # the folder too: the dialog makes it

groups=()
end_groups() {
  local g
  for g in "${groups[@]}"; do kill -KILL -- "-$g" 2>/dev/null || true; done
  groups=()
  rm -f "$ini"
}
trap 'end_groups; cleanup_wine' EXIT

# start CASE ARGS...: halcyone.scr; its group is ended with the others at the end.
start() {
  start_case "$scr" "$@"
  groups+=("$started")
}
said() { grep -q -- "$1" "$work/err"; }
wait_said() {  # PATTERN SECONDS
  wait_until "$2" said "$1" || { ended && fail "ended with status $(cat "$work/rc") before saying '$1'"; fail "did not say '$1' within $2 s"; }
}
data=(--data "$(winpath "$media")")

# --- the name the screen saver settings show --------------------------------------------------------
case_name="string resource 1"
name=$(wine "$parent_exe" --name "$(winpath "$scr")" | tr -d '\r') || fail "cannot read the name"
[[ $name == Halcyone ]] || fail "string resource 1 is '$name'"

# --- bad forms: one line, the status, and no window of the demo's ---------------------------------
for bad in "2 /x" "2 /p" "2 /p:abc" "1 /p 1193046" "1 /p:0x7ffe0000"; do
  read -r status form <<<"$bad"
  # shellcheck disable=SC2086
  start "bad form $form" $form "${data[@]}"
  expect_exit "$status" 120
  [[ $(wc -l <"$work/err") == 1 ]] || fail "not one line on stderr"
  [[ -z $(window_id "Halcyone :: Mirelight") ]] || fail "a window of its own was opened"
done
grep -q "names no window" "$work/err" || fail "the message does not say the window is not there"

# --- /c: the settings; OK saves them, Cancel leaves them ------------------------------------------
# The controls' centres, from the dialog's template in dialog units (6 x 13 px base units).
sound_box=$(centre 13 19 40 10)
fsaa_off=$(centre 12 46 50 13)
fps_20=$(centre 12 104 50 13)
fps_60=$(centre 12 131 50 13)
ok_button=$(centre 7 156 58 15)
cancel_button=$(centre 7 174 58 15)

start "/c, OK" /c
dialog=$(wait_window "Halcyone screen saver" 120)
read -r w h < <(xwininfo -id "$dialog" | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w, h}')
[[ "$w x $h" == "120 x 314" ]] || fail "dialog client area $w x $h, expected 120 x 314"
click $sound_box
click $fsaa_off
click $fps_20
click $ok_button
expect_exit 0 60
grep -qF "saved the screen saver settings in $ini_windows" "$work/err" || fail "no word of where the settings went"
[[ $(cat "$ini") == $'[Halcyone]\r\nsound=1\r\nfsaa=0\r\nmax-fps=20\r' ]] || fail "the file holds: $(cat -A "$ini")"

start "/c:HWND, Cancel" /c:1234
dialog=$(wait_window "Halcyone screen saver" 120)
click $fps_60
click $cancel_button
expect_exit 0 60
grep -q 'max-fps=20' "$ini" || fail "Cancel changed the file: $(cat -A "$ini")"

# No argument is what Explorer's Configure passes; Escape cancels as in any Windows dialog.
start "no argument, Escape"
dialog=$(wait_window "Halcyone screen saver" 120)
click $fps_60
timeout 10 xdotool windowfocus --sync "$dialog" || fail "cannot focus the dialog"
xdotool key Escape
expect_exit 0 60
grep -q 'max-fps=20' "$ini" || fail "Escape changed the file: $(cat -A "$ini")"

# --- /s: the saved settings, the whole screen, and an end at a touch -------------------------------
# wake CASE XDOTOOL-ARGS...: /s until its first frame, then the touch; it must end with status 0.
wake() {
  local what=$1
  shift
  start "/s, ended by $what" /s --verbose "${data[@]}"
  wait_said '^halcyone: first frame' 120
  "$@"
  expect_exit 0 30
}
xdotool mousemove 600 500
wake "a mouse move" xdotool mousemove 700 600
said '^halcyone: screen saver settings sound=1 fsaa=0 max-fps=20$' || fail "not the settings saved"
said '^halcyone: at most 20 frames a second$' || fail "the saved frame cap is not in force"
said ', 0 samples,' || fail "the saved anti-aliasing is not in force"

# The window covers the screen (1280x1024 in the test X server) and shows the scene.
start "/s covers the screen" /s "${data[@]}" --seed 3
demo=$(wait_window "Halcyone :: Mirelight" 120)
geometry=$(xwininfo -id "$demo" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h "+" x "+" y}')
[[ $geometry == "$(xdpyinfo | awk '/dimensions:/ {print $2}')+0+0" ]] || fail "the window is $geometry"
drawn() { running && import -window root png:screen.png 2>/dev/null &&
  (($(convert screen.png -colorspace gray -format '%[fx:round(standard_deviation*1000)]' info:) > 50)); }
wait_until 120 drawn || fail "nothing drawn on the screen"
xdotool key a
expect_exit 0 30

wake "a click" xdotool click 1

# Another window that comes up takes the focus from the saver, as a dialog or a log-on screen would.
other_window() {
  (exec setsid wine "$parent_exe" "$(winpath "$work/stop-other")" >other.out 2>&1) &
  groups+=($!)
}
wake "losing the focus" other_window
touch stop-other

# A malformed file: one line, and the defaults.
printf '[Halcyone]\r\nmax-fps=fast\r\n' >"$ini"
wake "a key, with a malformed file" xdotool key space
[[ $(grep -c "screensaver.ini" "$work/err") == 1 ]] || fail "not one line about the file"
said "line 2: max-fps is 'fast'.*using the defaults" || fail "the line does not say what is wrong"
said '^halcyone: screen saver settings sound=0 fsaa=4 max-fps=30$' || fail "not the defaults"
rm -rf "$(dirname "$ini")"  # the folder too: the dialog makes it

# --- /p: a child of another program's window, ended with that window -------------------------------
case_name="/p HWND"
rm -f stop
(exec setsid wine "$parent_exe" "$(winpath "$work/stop")" 320 240 >parent.out 2>parent.err) &
parent_group=$!
groups+=("$parent_group")
has_handle() { [[ $(head -1 parent.out 2>/dev/null | tr -d '\r') =~ ^[0-9]+$ ]]; }
wait_until 120 has_handle || fail "the parent window did not come up: $(cat parent.err)"
handle=$(head -1 parent.out | tr -d '\r')
# wine keeps the GL drawable of a child window as an X window of its own at the child's size, under
# a hidden one of its own (and cannot copy it into another process's window: see README.md). The
# frames are looked for there: the one such window that comes with the preview.
drawables() { xwininfo -root -tree 2>/dev/null | awk '/ 320x240\+0\+0 +\+-1\+-1$/ {print $1}' | sort; }
drawables >drawables.before
start "/p HWND" /p "$handle" --verbose "${data[@]}"
child_made() { running && grep -q '^child' parent.out; }
wait_until 120 child_made || fail "no child window in the parent"
child=$(grep '^child' parent.out | tr -d '\r')
[[ $child == "child HalcyonePreview 0 0 320 240" ]] || fail "the child: $child"
wait_said '^halcyone: first frame' 120
said '^halcyone: settings 320x240 ' || fail "not drawn at the parent's size"
preview_drawn() {
  running
  local drawable
  drawable=$(drawables | comm -13 drawables.before - | head -1)
  [[ -n $drawable ]] && import -window "$drawable" png:preview.png 2>/dev/null &&
    (($(convert preview.png -colorspace gray -format '%[fx:round(standard_deviation*1000)]' info:) > 100))
}
wait_until 120 preview_drawn || fail "no scene drawn in the preview's drawable"
[[ -z $(window_id "Halcyone :: Mirelight") ]] || fail "a window of its own was opened"
touch stop
parent_gone() { grep -q '^destroyed' parent.out; }
wait_until 60 parent_gone || fail "the parent did not destroy its window"
expect_exit 0 30
said 'the window to draw in has gone' || fail "no word of the window going"
echo "ok"
