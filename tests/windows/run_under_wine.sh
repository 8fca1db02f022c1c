#!/usr/bin/env bash
# Runs a Windows test program under wine in the Windows tests' private prefix, in the program's
# own folder, with its status: run_under_wine.sh WINDOWS_BUILD PROGRAM.exe [ARGS...]
set -euo pipefail
windows_build=$(realpath "$1")
program=$(realpath "$2")
shift 2
source "$(dirname "$0")/lib/wine_prefix.sh"
# A crashing child ends with its exception, as on Windows, instead of waiting on wine's debugger.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winedbg.exe=d"
cd "$(dirname "$program")"
status=0
timeout 900 wine "$program" "$@" || status=$?
exit "$status"
