#!/usr/bin/env bash
# Configures and builds out of tree in build/ (Release with assertions).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZORV_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"
