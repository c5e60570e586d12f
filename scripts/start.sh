#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program. With no exercise in the data
# folder yet, the demo company is made first, so that the program opens on real books.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build=${ZORV_BUILD_DIR:-$root/build}
program=$build/src/app/zorv-contable
cli=$build/src/cli/zorv-cli
if [[ ! -x $program ]]; then
    exec "$cli" --help
fi
# The desktop program's folder is its own (or ZORV_HOME): zorv-cli must work on that one.
home=${ZORV_HOME:-$(dirname "$program")}
if [[ -z $("$cli" exercise list --home "$home") ]]; then
    "$cli" demo --home "$home" || echo "No se pudo crear la empresa de demostración." >&2
fi
exec "$program" "$@"
