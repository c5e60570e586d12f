#!/usr/bin/env bash
# An installed program on a fresh data folder: `cmake --install` to a temporary prefix that
# the user cannot write, ZORV_HOME on an empty folder elsewhere, then an exercise added and
# a report written with the installed zorv-cli alone, and the demo company's ledger. The
# prefix must come out unchanged.
set -euo pipefail
build=$1
work=$(mktemp -d "$build/install-test.XXXXXX")
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
chmod 755 "$work"
prefix=$work/prefix
data=$work/datos

cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/zorv-cli"
test -f "$prefix/share/zorv-contable/Template.mdb"
fingerprint() { (cd "$prefix" && find . -type f -exec sha256sum {} + | sort); }
before=$(fingerprint)
chmod -R a-w "$prefix"

# Root writes anywhere whatever the modes say: run as nobody when this runs as root.
mkdir "$data"
as_user=()
if [[ $(id -u) == 0 ]] && command -v setpriv >/dev/null; then
    chown 65534:65534 "$data"
    nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    if "${nobody[@]}" test -x "$prefix/bin/zorv-cli"; then as_user=("${nobody[@]}"); fi
fi
cli() {
    "${as_user[@]}" env -u ZORV_SHARE_DIR -u ZORV_DB_PASSWORD -u XDG_DATA_HOME \
        HOME="$data" XDG_CONFIG_HOME="$data/.config" ZORV_HOME="$data" \
        "$prefix/bin/zorv-cli" "$@"
}

cli exercise add Prueba
cli account add 1 --name Activo --grouping si --exercise Prueba
cli account add 11 --name "Caja en pesos" --parent 1 --exercise Prueba
cli report plan --exercise Prueba --format txt --out "$data/plan.txt"
grep -q "Caja en pesos" "$data/plan.txt"
cli demo
cli report mayor --exercise DistribuidoraDemo2024 --format txt --out "$data/mayor.txt"
grep -q "Distribuidora Demo S.R.L." "$data/mayor.txt"
test -f "$data/Template.mdb"
test -f "$data/PlanCuentas.Rpt"

after=$(fingerprint)
if [[ $before != "$after" ]]; then
    echo "the installed program changed its own folder" >&2
    exit 1
fi
echo "installed program: exercise and report made in $data"
