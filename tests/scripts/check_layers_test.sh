#!/usr/bin/env bash
# The layer check on small trees: each case is one include that must pass or fail with its rule.
set -euo pipefail
check=$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-layers
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

# case: file, line written into it, expected exit status, text the output must hold
cases=(
  'src/effects/a.cpp|#include "run/run_plan.h"|0|every include'
  'src/effects/a.cpp|#include "effects/strands/strands.h"|0|every include'
  'src/effects/a.cpp|#include "local.h"|0|every include'
  'src/main.cpp|#include "offline/offline_render.h"|0|every include'
  'src/effects/a.cpp|#include "shell/frame.h"|1|src/effects/a.cpp:2: effects may not include shell'
  'src/math/a.h|  #  include "platform/demo_clock.h"|1|src/math/a.h:2: math may not include platform'
  'src/run/a.h|#include "audio/sound.h"|1|run may only forward-declare audio types'
  'src/io/a.cpp|#include "run/demo_settings.h"|1|io may not include run'
  'src/main.cpp|#include "platform/gl_window.h"|1|main may not include platform'
  'src/shell/a.cpp|#include <SDL.h>|1|shell may not include SDL'
  'src/audio/a.cpp|#include <SDL.h>|0|every include'
  'src/gfx/a.cpp|#include "nowhere/x.h"|1|which is in no layer'
  'src/extra/a.cpp|#include <vector>|1|is not a known layer'
  'src/math/a.cpp|#include "os/file_io.h"|0|every include'
  'src/os/a.cpp|#include "math/vec3.h"|1|os may not include math'
  'src/math/a.cpp|#include "platform/gl_headers.h"|0|every include'
  'src/math/a.cpp|#include "platform/gl_window.h"|1|math may not include platform'
  'src/shell/a.cpp|#include <unistd.h>|1|<unistd.h> is a POSIX header'
  'src/io/a.cpp|#include <sys/stat.h>|1|<sys/stat.h> is a POSIX header'
  'src/os/posix/a.cpp|#include <sys/stat.h>|0|every include'
  'src/os/windows/a.cpp|#include <poll.h>|1|<poll.h> is a POSIX header'
  'src/os/windows/a.cpp|#include <fcntl.h>|0|every include'
  'src/os/posix/a.cpp|#include <windows.h>|1|<windows.h> is a Windows header'
  'src/platform/win32/a.cpp|#include <Windows.h>|0|every include'
  'src/platform/a.cpp|#include <X11/Xlib.h>|1|belongs to X11'
  'src/platform/x11/a.cpp|#include <fontconfig/fontconfig.h>|0|every include'
  'src/gfx/a.cpp|#include <GL/gl.h>|1|GL comes in through'
  'src/platform/gl_headers.h|#include <GL/gl.h>|0|every include'
  'src/io/a.cpp|#include <FL/Fl.H>|1|io may not include FLTK'
  'src/os/web/a.cpp|#include <spawn.h>|0|every include'
  'src/platform/web/a.cpp|#include <emscripten/html5.h>|0|every include'
  'src/shell/a.cpp|#include <emscripten.h>|1|belongs to the browser'
  'src/platform/web/a.cpp|#include <gl4esinit.h>|0|every include'
  'src/gfx/a.cpp|#include <gl4esinit.h>|1|GL comes in through'
  'src/main_web.cpp|#include "offline/still_frame.h"|0|every include'
)
for c in "${cases[@]}"; do
    IFS='|' read -r file line want text <<< "$c"
    rm -rf "$tmp/tree" && mkdir -p "$tmp/tree/$(dirname "$file")"
    printf '// fixture\n%s\n' "$line" > "$tmp/tree/$file"
    set +e
    out=$("$check" "$tmp/tree" 2>&1)
    got=$?
    set -e
    if [[ $got != "$want" || $out != *"$text"* ]]; then
        echo "FAIL: $file with '$line': exit $got (wanted $want), output: $out"
        failures=$((failures + 1))
    fi
done
echo "check-layers fixtures: ${#cases[@]} cases, $failures failed"
[[ $failures -eq 0 ]]
