#!/usr/bin/env bash
# The layers of the source tree, checked on every test run: windows (src/ui), the report
# engine (src/report) and the program's main (src/app) reach the database only through the
# services of src/core, so they include no header of the SQL layer (src/jet) and name no
# database handle; the command line (src/cli) includes no header of the SQL layer either and
# opens its databases through core (core/db/database_file.h); SQL text lives in src/core and
# src/jet only. Prints every breach as file:line and exits 1 when there is one.
set -u
root=${1:?usage: check_layers.sh SOURCE_DIR}
cd "$root" || exit 2
status=0

# Prints the matches of `pattern` (extended regex) in the C++ files of `folders`, under a
# heading that says which rule they break.
breach() {
    local rule=$1 pattern=$2
    shift 2
    local found
    found=$(grep -rnE --include='*.cpp' --include='*.h' "$pattern" "$@" 2>/dev/null)
    if [ -n "$found" ]; then
        echo "Layering: $rule"
        echo "$found"
        echo
        status=1
    fi
}

front_ends=(src/ui src/report src/app)
breach "a window, the report engine or main() includes a header of the SQL layer (use a core service)" \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]jet/' "${front_ends[@]}"
breach "a window, the report engine or main() holds a database handle (take the services instead)" \
    'jet::Database\b' "${front_ends[@]}"
breach "the command line includes a header of the SQL layer (use core: core/common/values.h, core/db/*)" \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]jet/' src/cli
breach "the command line opens a database itself (use openDatabaseFile, core/db/database_file.h)" \
    'jet::Database::open\b' src/cli
breach "a window takes a database handle from the exercise context (use ExerciseServices::of)" \
    '(\.|->)(exercise|scratch)\(\)' src/ui
# SQL statements start a string literal with their verb; Spanish texts never do in capitals.
sql='"[[:space:]]*(SELECT|INSERT[[:space:]]+INTO|UPDATE[[:space:]]+[][A-Za-z_]+[[:space:]]+SET|DELETE[[:space:]]+(\*[[:space:]]+)?FROM|(CREATE|DROP|ALTER)[[:space:]]+(TABLE|INDEX)|TRANSFORM)[[:space:]]'
breach "SQL text outside src/core and src/jet" "$sql" src/ui src/report src/app src/cli src/platform src/tools

[ "$status" -eq 0 ] && echo "Layers hold: src/ui, src/report, src/app and src/cli reach the database through src/core only."
exit "$status"
