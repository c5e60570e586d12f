#!/usr/bin/env bash
# Fuzzes the SQL layer with libFuzzer: builds the targets with clang and sanitizers in
# build-fuzz, runs each for a while over a working copy of its corpus (kept in build-fuzz
# between runs), and merges what reached new code into the committed corpus
# (fuzz/corpus/<target>), minimized.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]   SECONDS per target (default 600), all targets
#   scripts/fuzz.sh seed                    rewrite the seed inputs from the test data
#
# Findings land in build-fuzz/artifacts/<target>/ (crash-*, leak-*, timeout-*).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZORV_FUZZ_BUILD:-$root/build-fuzz}
targets_all=(parser_fuzz values_fuzz translate_fuzz)

seed() {
    /usr/bin/python3 - "$root" <<'PY'
import hashlib, os, re, sys
root = sys.argv[1]
data = os.path.join(root, "tests", "data", "jet")

def statements_of_test(path):
    # Statement after each directive line, up to a blank line or the "----" result mark.
    out, lines, i = [], open(path, encoding="utf-8").read().splitlines(), 0
    while i < len(lines):
        if re.match(r"^(statement|query|count)\b", lines[i]):
            body, i = [], i + 1
            while i < len(lines) and lines[i].strip() and lines[i] != "----":
                body.append(lines[i]); i += 1
            if body: out.append("\n".join(body))
        i += 1
    return out

def statements_of_script(path):
    out, body = [], []
    for line in open(path, encoding="utf-8").read().splitlines():
        if line == ";":
            if body: out.append("\n".join(body))
            body = []
        elif not line.startswith("--"):
            body.append(line)
    if body: out.append("\n".join(body))
    return out

statements = []
for name in sorted(os.listdir(data)):
    path = os.path.join(data, name)
    if name.endswith(".test"): statements += statements_of_test(path)
    elif name.endswith(".sql"): statements += statements_of_script(path)
criteria = ["Trim(Cuenta) = '1101'", "Asiento = 12 And Debe > 0", "Fecha >= #03/15/2024#",
            "Nombre Like 'Caj*'", "IsNull(Detalle) Or Detalle = ''", "Cuenta In ('1', '2')"]
values = ["15/03/2024", "1/3/24", "2024-03-15", "2024-03-15 10:20:30", "15/03/2024 10:20",
          "10:20", "31/02/2024", "29/02/2023", "1/1/100", "31/12/9999", "00/00/0000",
          "1899-12-30 00:00:00", "0100-01-01 00:00:00", "9999-12-31 23:59:59",
          "1234.5678", "-0.00005", "0.00015", "922337203685477.5807", "-922337203685477.5808",
          "922337203685477.5808", "1,5", "1.234,56", "1e3", " 12 ", "-", ".5", "5.",
          "+7", "Verdadero", "falso", "True", "12345678901234567890", "0.99999", "2147483647.5"]

def write(target, inputs):
    folder = os.path.join(root, "fuzz", "corpus", target)
    os.makedirs(folder, exist_ok=True)
    for text in inputs:
        raw = text.encode("utf-8")
        with open(os.path.join(folder, "seed-" + hashlib.sha1(raw).hexdigest()[:16]), "wb") as f:
            f.write(raw)
    print(target, len(set(inputs)), "seeds")

write("parser_fuzz", statements + criteria)
write("translate_fuzz", [s for s in statements if "{SCRATCH}" not in s])
write("values_fuzz", values)
PY
}

if [[ ${1:-} == seed ]]; then
    seed
    exit 0
fi

seconds=${1:-600}
shift || true
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=("${targets_all[@]}")

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZORV_FUZZ=ON -DZORV_SANITIZE=ON > "$build.configure.log"
nice -n 10 cmake --build "$build" -j2 --target "${targets[@]}"

for target in "${targets[@]}"; do
    committed=$root/fuzz/corpus/$target
    work=$build/corpus/$target
    artifacts=$build/artifacts/$target
    mkdir -p "$work" "$artifacts" "$committed"
    cp -n "$committed"/* "$work"/ 2>/dev/null || true
    echo "== $target: $seconds s"
    # One process (the machine is shared); a crash is saved and fuzzing goes on.
    nice -n 10 "$build/fuzz/$target" "$work" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 \
        -ignore_ooms=1 -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
        -max_len=4096 -artifact_prefix="$artifacts/" -print_final_stats=1 \
        2>&1 | tee "$build/$target.log" | grep -E '^#[0-9]+: |INFO: fuzzed|crash|ERROR|Done' || true
    # The committed corpus becomes the smallest inputs that together reach every edge the
    # old one and the new inputs reach (edges only, not hit counts: a few hundred files).
    minimized=$build/minimized/$target
    rm -rf "$minimized" && mkdir -p "$minimized"
    nice -n 10 "$build/fuzz/$target" -merge=1 -use_counters=0 "$minimized" "$committed" "$work" \
        > "$build/$target.merge.log" 2>&1
    if [[ -n $(ls "$minimized") ]]; then
        rm -f "$committed"/* && cp "$minimized"/* "$committed"/
    fi
    echo "   corpus: $(ls "$committed" | wc -l) committed, $(ls "$work" | wc -l) working;" \
         "findings: $(ls "$artifacts" | wc -l) in $artifacts"
done
