#!/usr/bin/env bash
# Several processes saving one entry per zorv-cli call into one exercise while a report loop
# reads it, in both storage modes (local: WAL; network: the rollback journal, where writers
# keep readers out). Every call opens the file, so this is where a busy file used to be taken
# for a damaged one; the exercise is made on a local disk, in WAL, so the first network calls
# also take it out of WAL together, each waiting for the others. Counts every failure that is
# not a documented number collision ("El número de asiento N ya existe. Nuevo número asignado
# ..."), checks that every entry was saved once, and runs `zorv-cli check` afterwards when the
# program has it.
#
# Usage: bench/stress_entry_add.sh ZORV_CLI [--entries N] [--processes "2 4"]
#                                  [--modes "local network"] [--work DIR]
# Exit status 0 when nothing unexpected happened, 1 otherwise.
set -uo pipefail

cli=${1:?ZORV_CLI path}
shift
entries=200
processes="2 4"
modes="local network"
work=""
while [ $# -gt 0 ]; do
    case "$1" in
    --entries) entries=$2; shift 2 ;;
    --processes) processes=$2; shift 2 ;;
    --modes) modes=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
root=$(cd "$(dirname "$0")/.." && pwd)
[ -n "$work" ] || work=$(mktemp -d "${TMPDIR:-/tmp}/zorv-stress-XXXXXX")
unset ZORV_DB_PASSWORD
collision='^(Aviso: )?El número de asiento [0-9]+ ya existe\. Nuevo número asignado: [0-9]{7}\. Intente grabar nuevamente$'
failed=0

# A program directory with the report templates and exercise Empresa for 2024.
make_home() {
    local home=$1
    mkdir -p "$home/Archivos"
    cp "$root"/templates/*.Rpt "$home/"
    "$cli" template "$home/Archivos/Empresa.mdb" >/dev/null || return 1
    local db="$home/Archivos/Empresa.mdb"
    "$cli" sql --db "$db" "UPDATE Opciones SET EjerFecha1 = #1/1/2024#, EjerFecha2 = #12/31/2024#" >/dev/null &&
    for account in "'1', 'ACTIVO', 1" "'1101', 'Caja', 0" "'2', 'PASIVO', 1" "'2101', 'Proveedores', 0"; do
        "$cli" sql --db "$db" "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ($account)" >/dev/null || return 1
    done
}

# Writer $2 of folder $1: one call per entry, each call's status on a line of its own.
writer() {
    local home=$1 who=$2 seq
    for seq in $(seq 1 "$entries"); do
        printf 'fecha: %d/03/2024\ndetalle: %s-%d\n1101 | %d,00\n2101 | | %d,00\n' \
            $((1 + seq % 28)) "$who" "$seq" "$seq" "$seq" |
            "$cli" entry add - --db "$home/Archivos/Empresa.mdb" >>"$home/$who.out" 2>>"$home/$who.err"
        echo $? >>"$home/$who.status"
    done
}

# Reports the ledger until the writers are done.
reader() {
    local home=$1
    while [ ! -e "$home/done" ]; do
        "$cli" report mayor --exercise Empresa --home "$home" --format txt \
            --out "$home/mayor.txt" >/dev/null 2>>"$home/report.err"
        echo $? >>"$home/report.status"
    done
}

run_case() {
    local mode=$1 count=$2 home="$work/$1-$2" started elapsed
    rm -rf "$home"
    make_home "$home" || { echo "$mode x$count: the exercise could not be made"; return 1; }
    export ZORV_STORAGE=$mode
    started=$(date +%s%N)
    reader "$home" &
    local reading=$! pids=()
    for w in $(seq 1 "$count"); do
        writer "$home" "w$w" &
        pids+=($!)
    done
    wait "${pids[@]}"
    touch "$home/done"
    wait "$reading"
    elapsed=$((($(date +%s%N) - started) / 1000000))
    unset ZORV_STORAGE

    local calls bad collisions unexpected reports badReports saved
    calls=$(cat "$home"/w*.status | wc -l)
    bad=$(cat "$home"/w*.status | grep -vc '^0$')
    collisions=$(cat "$home"/w*.err | grep -Ec "$collision")
    unexpected=$(cat "$home"/w*.err "$home/report.err" | grep -Evc "$collision")
    reports=$(wc -l <"$home/report.status")
    badReports=$(grep -vc '^0$' "$home/report.status")
    saved=$("$cli" sql --db "$home/Archivos/Empresa.mdb" "SELECT Count(*) FROM Asientos" | tail -n 1 | tr -dc '0-9')
    printf '%-8s %d x %d: %d calls, %d failed, %d collisions (told), %d other messages; ' \
        "$mode" "$count" "$entries" "$calls" "$bad" "$collisions" "$unexpected"
    printf '%d reports, %d failed; %s entries saved; %d ms\n' "$reports" "$badReports" "$saved" "$elapsed"
    local ok=0
    if [ "$bad" -ne 0 ] || [ "$unexpected" -ne 0 ] || [ "$badReports" -ne 0 ] ||
        [ "$saved" != $((count * entries)) ]; then
        ok=1
        cat "$home"/w*.err "$home/report.err" | grep -Ev "$collision" | sort | uniq -c | head -n 10
    fi
    if "$cli" check --help >/dev/null 2>&1; then
        if ! "$cli" check --db "$home/Archivos/Empresa.mdb"; then
            echo "$mode x$count: zorv-cli check found problems"
            ok=1
        fi
    fi
    return $ok
}

for mode in $modes; do
    for count in $processes; do
        run_case "$mode" "$count" || failed=1
    done
done
exit $failed
