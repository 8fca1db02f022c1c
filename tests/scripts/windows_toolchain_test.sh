#!/usr/bin/env bash
# The Windows toolchain files build what the program needs: std::thread, std::mutex and exceptions
# compile (the posix thread model), and a program and a DLL built with them need no DLL but
# Windows' own (libgcc, libstdc++ and winpthread linked in). i686 is checked when its compiler is
# installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

mkdir "$tmp/src"
cat > "$tmp/src/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(toolchain_check C CXX)
set(CMAKE_CXX_STANDARD 17)
add_library(worker SHARED worker.cpp)
add_executable(program program.cpp)
target_link_libraries(program PRIVATE worker)
EOF
cat > "$tmp/src/worker.cpp" <<'EOF'
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
extern "C" __declspec(dllexport) int worker_count(int n) {
  std::mutex m;
  std::condition_variable cv;
  int done = 0;
  std::thread t([&] {
    std::lock_guard<std::mutex> lock(m);
    done = n;
    cv.notify_one();
  });
  std::unique_lock<std::mutex> lock(m);
  cv.wait(lock, [&] { return done != 0; });
  lock.unlock();
  t.join();
  try {
    if (done > 1) throw std::runtime_error("many");
  } catch (const std::exception&) {
    return -done;
  }
  return done;
}
EOF
cat > "$tmp/src/program.cpp" <<'EOF'
#include <cstdio>
#include <future>
extern "C" __declspec(dllimport) int worker_count(int n);
int main() {
  auto f = std::async(std::launch::async, [] { return worker_count(2); });
  std::printf("%d\n", f.get());
}
EOF

# case: architecture | triple
cases=(
  'x86_64|x86_64-w64-mingw32'
  'i686|i686-w64-mingw32'
)
for c in "${cases[@]}"; do
  IFS='|' read -r arch triple <<< "$c"
  if [[ $arch != x86_64 ]] && ! command -v "$triple-g++-posix" > /dev/null; then
    echo "$arch: $triple-g++-posix not installed, not checked"
    continue
  fi
  b=$tmp/build-$arch
  if ! out=$(cmake -S "$tmp/src" -B "$b" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$triple.cmake" 2>&1 &&
             cmake --build "$b" 2>&1); then
    echo "FAIL: $arch: the build failed: $out"
    failures=$((failures + 1))
    continue
  fi
  for file in program.exe libworker.dll; do
    imports=$("$triple-objdump" -p "$b/$file" | sed -n 's/^\tDLL Name: //p' | tr '[:upper:]' '[:lower:]' | sort | tr '\n' ' ')
    for dll in $imports; do
      case "$dll" in
        kernel32.dll|msvcrt.dll|user32.dll|advapi32.dll|api-ms-win-*) ;;
        libworker.dll) [[ $file == program.exe ]] || { echo "FAIL: $arch: $file imports itself"; failures=$((failures + 1)); } ;;
        *) echo "FAIL: $arch: $file imports $dll (all it imports: $imports)"; failures=$((failures + 1)) ;;
      esac
    done
    [[ $imports == *kernel32.dll* ]] || { echo "FAIL: $arch: $file: no imports read ($imports)"; failures=$((failures + 1)); }
  done
done
echo "windows toolchains: $failures failed"
[[ $failures -eq 0 ]]
