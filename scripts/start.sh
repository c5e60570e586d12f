#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build=${ZORV_BUILD_DIR:-$root/build}
if [[ -x "$build/src/app/zorv-contable" ]]; then
    exec "$build/src/app/zorv-contable" "$@"
fi
exec "$build/src/cli/zorv-cli" --help
