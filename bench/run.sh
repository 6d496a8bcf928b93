#!/usr/bin/env bash
# The benchmark: muravelt-cli against cp and rsync, side by side in one run,
# on two generated trees (10,000 files of mixed sizes, 100,000 small files),
# the run with nothing changed against rsync on them and on one folder of
# 200,000 small files, "verify --content" against diff -r on the mixed tree,
# and the time an abort takes. Apart from these, on request, the Win32
# backup window against muravelt-cli.exe under Wine.
#
# Every muravelt-cli backup is measured twice in each round, with its copy
# pool at one worker (MURAVELT_WORKERS=1) and at the machine's size
# (MURAVELT_WORKERS=N, N from nproc), beside the same cp and rsync runs;
# on a machine of one core only the first. The targets at N workers depend
# on N: a full backup at most 0.50 x cp with 4 workers or more, 0.70 x with
# 2 or 3, 1.05 x with one; nothing changed at most 0.35, 0.45 and 0.60 x
# rsync -rt. The abort, verify and the window run at N workers.
#
#   bench/run.sh
#   ONLY=verify bench/run.sh    # just the verify case (figures on stdout and
#                               # in bench/results/verify.txt)
#   ONLY=abort bench/run.sh     # just the command line's abort (on stdout)
#   ONLY=folder bench/run.sh    # just the one large folder (on stdout)
#   ONLY=win32 bench/run.sh     # the Win32 window against muravelt-cli.exe
#                               # under Wine (figures on stdout and in the
#                               # Win32 section of bench/results/latest.txt)
#
# Settings through the environment:
#   BENCH_DIR  scratch folder for the trees and the copies (about 10 GB);
#              default: $TMPDIR or /tmp, then muravelt-bench
#   RUNS       measured runs of each command (default 5); medians are shown
#   SEED       seed of the generated trees (default 1)
#   ONLY       "verify", "abort", "folder" or "win32" for that case alone
#   MURAVELT_WORKERS  the machine's size to measure instead of nproc's
#   WIN32_FOLDERS  top folders of the small tree the Win32 case backs up
#              (default 8 of its 40: 20,000 files; a run takes minutes
#              under Wine); its rounds default to 3
#
# Caches stay warm: dropping them needs root and disturbs everyone else on
# the machine. Every command meets the same warm source, and each run
# starts after a sync, so no run pays for the write-back of the one before.
# The figures go to bench/results/latest.txt, the core and worker counts at
# its top; its Win32 section, at its end, is replaced only by a run of the
# Win32 case and kept by the others.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
bench_dir=${BENCH_DIR:-${TMPDIR:-/tmp}/muravelt-bench}
runs=${RUNS:-5}
seed=${SEED:-1}
only=${ONLY:-}
build=$repo/build-bench
results=$repo/bench/results/latest.txt
needed_gb=10

cores=$(nproc)
if [ -n "${MURAVELT_WORKERS:-}" ]; then
  if ! [[ $MURAVELT_WORKERS =~ ^[1-9][0-9]*$ ]]; then
    echo "bench: MURAVELT_WORKERS must be a whole number of 1 or more" >&2
    exit 1
  fi
  machine=$MURAVELT_WORKERS
  machine_from=MURAVELT_WORKERS
else
  machine=$cores
  machine_from=nproc
fi
# The worker counts each backup is measured at: one, then the machine's size.
counts=(1)
if ((machine > 1)); then counts+=("$machine"); fi

install_tools() {
  local missing=()
  command -v rsync >/dev/null || missing+=(rsync)
  [ -x /usr/bin/time ] || missing+=(time)
  command -v cmake >/dev/null || missing+=(cmake build-essential)
  if [ "$only" = win32 ]; then
    command -v x86_64-w64-mingw32-g++-posix >/dev/null || missing+=(g++-mingw-w64-x86-64-posix)
    command -v wine >/dev/null || missing+=(wine wine64 fonts-wine)
    command -v Xvfb >/dev/null || missing+=(xvfb)
    [ -e /usr/share/fonts/opentype/ipafont-gothic ] || missing+=(fonts-ipafont-gothic)
  fi
  [ ${#missing[@]} -eq 0 ] && return
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# A Release build of the program beside the others; the windows (and with
# them the window benchmark) only where Qt is installed.
build_release() {
  local ui=OFF
  dpkg-query -W -f='${Status}' qt6-base-dev 2>/dev/null | grep -q 'install ok installed' && ui=ON
  cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMURAVELT_BUILD_TESTS=OFF \
    -DMURAVELT_BUILD_UI=$ui >/dev/null
  local targets=(muravelt-cli muravelt_bench_tree)
  [ "$only" = win32 ] && targets=(muravelt_bench_tree)
  local known
  known=$(cmake --build "$build" --target help)
  if [ -z "$only" ] && grep -q muravelt_window_bench <<<"$known"; then
    targets+=(muravelt_window_bench)
  fi
  cmake --build "$build" -j2 --target "${targets[@]}"
}

check_space() {
  mkdir -p "$bench_dir"
  local free_kb
  free_kb=$(df -Pk "$bench_dir" | awk 'NR == 2 { print $4 }')
  if [ -z "$(ls -A "$bench_dir/src" 2>/dev/null)" ] && [ "$free_kb" -lt $((needed_gb << 20)) ]; then
    echo "bench: $bench_dir has $((free_kb >> 20)) GB free; about $needed_gb GB are needed" \
      "(set BENCH_DIR to a roomier folder)" >&2
    exit 1
  fi
}

# The tree is generated once per seed and kept for later runs.
generate() {
  local kind=$1 stamp="$bench_dir/src/$1.stamp"
  if [ "$(cat "$stamp" 2>/dev/null)" != "seed $seed" ]; then
    echo "Generating the $kind tree (seed $seed)..." >&2
    rm -rf "${bench_dir:?}/src/$kind" "$stamp"
    "$build/bench/tools/muravelt_bench_tree" "$kind" "$bench_dir/src/$kind" "$seed"
    echo "seed $seed" >"$stamp"
  fi
  # Warm the source for every command alike.
  find "$bench_dir/src/$kind" -type f -exec cat {} + >/dev/null
}

# A program folder per tree: its executable, drive table and settings;
# c: is the scratch folder, which holds the sources and the executable
# (the program must live on a drive), e: is the medium.
prepare_program() {
  local kind=$1 prog="$bench_dir/prog-$1"
  rm -rf "$prog"
  mkdir -p "$prog" "$bench_dir/ours-$kind"
  cp "$build/src/cli/muravelt-cli" "$prog/"
  printf 'c: fixed %s\ne: removable %s\n' "$bench_dir" "$bench_dir/ours-$kind" \
    >"$prog/drives.conf"
  "$prog/muravelt-cli" drive e: >/dev/null
}

fresh_medium() {
  local kind=$1 medium="$bench_dir/ours-$1"
  rm -rf "$medium"
  mkdir -p "$medium"
  printf 'DIR=C:\\src\\%s\r\n' "$kind" >"$medium/Muravelt.txt"
  rm -f "$bench_dir/prog-$kind/Muravelt.log" "$bench_dir/prog-$kind/Muravelt.pad"
}

fresh_folder() {
  rm -rf "$1"
  mkdir -p "$1"
}

# measure NAME COMMAND...: appends "seconds peak-KiB" to the figures of NAME.
measure() {
  local name=$1
  shift
  sync
  local start=$EPOCHREALTIME
  if ! /usr/bin/time -f %M -o "$bench_dir/figures/memory" "$@" >/dev/null 2>"$bench_dir/figures/stderr"; then
    echo "bench: failed: $*" >&2
    cat "$bench_dir/figures/stderr" >&2
    exit 1
  fi
  local end=$EPOCHREALTIME
  echo "$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f", e - s }') $(tail -1 "$bench_dir/figures/memory")" \
    >>"$bench_dir/figures/$name"
}

# median NAME COLUMN
median() {
  awk -v c="$2" '{ print $c }' "$bench_dir/figures/$1" | sort -g |
    awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.4f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# mib NAME: the median peak memory of NAME in MiB.
mib() { awk -v k="$(median "$1" 2)" 'BEGIN { printf "%.1f", k / 1024 }'; }

# The worker counts of round I, in the order they run: they take turns to
# go first, so that a change of load meets both alike.
round_counts() {
  if (($1 % 2)) || ((${#counts[@]} == 1)); then
    echo "${counts[@]}"
  else
    echo "${counts[1]} ${counts[0]}"
  fi
}

workers_label() { if (($1 == 1)); then echo "1 worker"; else echo "$1 workers"; fi; }

# limit full|same WORKERS: the most a muravelt-cli run may take, as a
# multiple of cp (full) or of rsync -rt (same).
limit() {
  case $1 in
    full) if (($2 >= 4)); then echo 0.50; elif (($2 >= 2)); then echo 0.70; else echo 1.05; fi ;;
    same) if (($2 >= 4)); then echo 0.35; elif (($2 >= 2)); then echo 0.45; else echo 0.60; fi ;;
  esac
}

# The figures of a muravelt-cli run are named STAGE-oursWORKERS-KIND.
bench_tree() {
  local kind=$1 prog="$bench_dir/prog-$1/muravelt-cli" first second
  local src="$bench_dir/src/$1" cp_dst="$bench_dir/cp-$1" rsync_dst="$bench_dir/rsync-$1"
  echo "Full backups of the $kind tree, $runs rounds..." >&2
  for ((i = 1; i <= runs; i++)); do
    read -r first second <<<"$(round_counts "$i")"
    fresh_medium "$kind"
    measure "full-ours$first-$kind" env MURAVELT_WORKERS="$first" "$prog" backup
    fresh_folder "$cp_dst"
    measure "full-cp-$kind" cp -r --preserve=timestamps "$src" "$cp_dst/"
    fresh_folder "$rsync_dst"
    measure "full-rsync-$kind" rsync -rt "$src" "$rsync_dst/"
    if [ -n "$second" ]; then
      fresh_medium "$kind"
      measure "full-ours$second-$kind" env MURAVELT_WORKERS="$second" "$prog" backup
    fi
  done
  rm -rf "$cp_dst"
  echo "Runs with nothing changed on the $kind tree, $runs rounds..." >&2
  for ((i = 1; i <= runs; i++)); do
    read -r first second <<<"$(round_counts "$i")"
    rm -f "$bench_dir/prog-$kind/Muravelt.log"
    measure "same-ours$first-$kind" env MURAVELT_WORKERS="$first" "$prog" backup
    measure "same-rsync-$kind" rsync -rt "$src" "$rsync_dst/"
    if [ -n "$second" ]; then
      rm -f "$bench_dir/prog-$kind/Muravelt.log"
      measure "same-ours$second-$kind" env MURAVELT_WORKERS="$second" "$prog" backup
    fi
  done
}

# One folder of 200,000 files, nothing changed: both destinations are
# brought up to date first, unmeasured.
bench_folder() {
  local prog="$bench_dir/prog-folder/muravelt-cli" src="$bench_dir/src/folder"
  local rsync_dst="$bench_dir/rsync-folder" first second
  echo "Runs with nothing changed on one folder of 200,000 files, $runs rounds..." >&2
  fresh_medium folder
  MURAVELT_WORKERS=$machine "$prog" backup >/dev/null
  fresh_folder "$rsync_dst"
  rsync -rt "$src" "$rsync_dst/"
  for ((i = 1; i <= runs; i++)); do
    read -r first second <<<"$(round_counts "$i")"
    rm -f "$bench_dir/prog-folder/Muravelt.log"
    measure "same-ours$first-folder" env MURAVELT_WORKERS="$first" "$prog" backup
    measure same-rsync-folder rsync -rt "$src" "$rsync_dst/"
    if [ -n "$second" ]; then
      rm -f "$bench_dir/prog-folder/Muravelt.log"
      measure "same-ours$second-folder" env MURAVELT_WORKERS="$second" "$prog" backup
    fi
  done
}

# The table: one row per case, its cp or rsync figure beside muravelt-cli's
# at each worker count, with the ratio and its verdict.
cell_format='  %12s %6s  %-14s'
table_header() {
  local line w
  line=$(printf '%-24s %-10s %10s' case against "cp/rsync s")
  for w in "${counts[@]}"; do
    line+=$(printf "$cell_format" "$(workers_label "$w") s" ratio verdict)
  done
  sed 's/ *$//' <<<"$line"
}

# row LABEL AGAINST STAGE KIND
row() {
  local base=cp
  [ "$3" = same ] && base=rsync
  local base_s w s r l line
  base_s=$(median "$3-$base-$4" 1)
  line=$(printf '%-24s %-10s %10s' "$1" "$2" "$base_s")
  for w in "${counts[@]}"; do
    s=$(median "$3-ours$w-$4" 1)
    r=$(ratio "$s" "$base_s")
    l=$(limit "$3" "$w")
    line+=$(printf "$cell_format" "$s" "$r" "$(verdict "$r" "$l") ($l)")
  done
  sed 's/ *$//' <<<"$line"
}

# targets LABEL AGAINST STAGE KIND: the verdict lines of a row.
targets() {
  local base=cp
  [ "$3" = same ] && base=rsync
  local w r l
  for w in "${counts[@]}"; do
    r=$(ratio "$(median "$3-ours$w-$4" 1)" "$(median "$3-$base-$4" 1)")
    l=$(limit "$3" "$w")
    echo "  $1, $(workers_label "$w"): $r x $2 (at most $l): $(verdict "$r" "$l")"
  done
}

# The core count and the machine's size the run measures, at its top.
workers_line() {
  local measured=${counts[*]} alone=
  ((machine > 1)) || alone=" (one measurement only)"
  echo "Cores: $cores (nproc); workers: ${measured// / and }, the machine's size $machine from $machine_from$alone"
}

folder_memory() {
  local w ours theirs
  theirs=$(mib same-rsync-folder)
  for w in "${counts[@]}"; do
    ours=$(mib "same-ours$w-folder")
    echo "  peak memory, one folder, $(workers_label "$w"): $ours MiB (at most rsync's $theirs): $(verdict "$ours" "$theirs")"
  done
}

report_folder() {
  table_header
  row "nothing changed, folder" "rsync -rt" same folder
  targets "nothing changed, one folder" "rsync -rt" same folder
  folder_memory
}

# Both read every file of the source and of the medium's copy; the medium
# holds the mixed tree from the backups before.
bench_verify() {
  local prog="$bench_dir/prog-mixed/muravelt-cli"
  echo "verify --content and diff -r over the mixed tree, $runs rounds..." >&2
  for ((i = 1; i <= runs; i++)); do
    measure verify-ours-mixed env MURAVELT_WORKERS="$machine" "$prog" verify --content
    measure verify-diff-mixed diff -r "$bench_dir/src/mixed" "$bench_dir/ours-mixed/mixed"
  done
}

report_verify() {
  local ours_s diff_s r
  ours_s=$(median verify-ours-mixed 1)
  diff_s=$(median verify-diff-mixed 1)
  printf '%-26s %9s %9s %9s\n' "run, $(workers_label "$machine")" "ours s" "diff s" "ours/diff"
  printf '%-26s %9s %9s %9s\n' "verify --content, mixed" "$ours_s" "$diff_s" \
    "$(ratio "$ours_s" "$diff_s")"
  r=$(ratio "$ours_s" "$diff_s")
  echo "  verify --content, mixed: $r x diff -r (at most 1.00): $(verdict "$r" 1.00)"
}

# The first Ctrl-C of a full backup of the mixed tree at the machine's
# size, at a random point of it: the time from the SIGINT to the program's
# exit, 2 x RUNS + 1 times.
bench_abort() {
  local prog="$bench_dir/prog-mixed/muravelt-cli" full pid status delay start end
  local presses=$((2 * runs + 1)) pressed=0 misses=0
  full=$(median "full-ours$machine-mixed" 1)
  echo "SIGINT during full backups of the mixed tree, $presses times..." >&2
  RANDOM=$seed
  while ((pressed < presses && misses < 20)); do
    fresh_medium mixed
    sync
    MURAVELT_WORKERS=$machine "$prog" backup >/dev/null 2>&1 &
    pid=$!
    delay=$(awk -v f="$full" -v r=$RANDOM 'BEGIN { printf "%.3f", f * (0.05 + 0.85 * r / 32767) }')
    sleep "$delay"
    start=$EPOCHREALTIME
    status=0
    kill -INT "$pid" 2>/dev/null || true
    wait "$pid" || status=$?
    end=$EPOCHREALTIME
    # 3: aborted; anything else ended before the signal.
    if [ "$status" -eq 3 ]; then
      awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f\n", e - s }' >>"$bench_dir/figures/abort-cli"
      pressed=$((pressed + 1))
    else
      misses=$((misses + 1))
    fi
  done
}

report_abort() {
  local ms
  ms=$(milliseconds abort-cli)
  echo "  abort (SIGINT to exit), mixed, $(workers_label "$machine"): median ${ms% *} ms (under 20):" \
    "$(verdict "${ms% *}" 19.99), worst ${ms#* } ms (under 50): $(verdict "${ms#* }" 49.99);" \
    "$(wc -l <"$bench_dir/figures/abort-cli") signals"
}

# milliseconds FIGURES: "median worst" of a file of seconds, in ms.
milliseconds() {
  sort -g "$bench_dir/figures/$1" |
    awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
                              printf "%.1f %.1f\n", m * 1000, v[NR] * 1000 }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# verdict VALUE LIMIT: "met" when VALUE <= LIMIT
verdict() { awk -v v="$1" -v l="$2" 'BEGIN { print (v <= l) ? "met" : "MISSED" }'; }

report() {
  local t w r peak
  echo "Muravelt benchmark, $(date -u '+%Y-%m-%d %H:%M UTC'), commit $(git -C "$repo" rev-parse --short HEAD)"
  workers_line
  echo
  echo "Machine: $(lscpu | sed -n 's/^Model name: *//p' | head -1), $cores cores," \
    "$(free -g | awk '/^Mem:/ { print $2 }') GiB memory, Linux $(uname -r)," \
    "file system $(df -PT "$bench_dir" | awk 'NR == 2 { print $2 }')"
  echo "Tools: $(cp --version | head -1), $(rsync --version | head -1 | sed 's/  */ /g')"
  echo "Warm caches, $runs rounds per command, medians; each run after a sync."
  ((${#counts[@]} == 1)) || echo "In each round the two worker counts take turns to go first, cp and rsync between them."
  echo "Trees: mixed = 10,000 files in 200 folders, 980 MB with four of 64 MiB;"
  echo "       small = 100,000 files of up to 4 KiB in 2,000 folders;"
  echo "       folder = 200,000 files of up to 4 KiB in one folder."
  echo
  table_header
  row "full backup, mixed" cp full mixed
  row "full backup, small" cp full small
  row "nothing changed, mixed" "rsync -rt" same mixed
  row "nothing changed, small" "rsync -rt" same small
  row "nothing changed, folder" "rsync -rt" same folder
  echo
  echo "The full backups against rsync -rt, which has no target:"
  for t in mixed small; do
    printf '  full backup, %s: rsync -rt %s s' "$t" "$(median "full-rsync-$t" 1)"
    for w in "${counts[@]}"; do
      printf '; %s %s x' "$(workers_label "$w")" \
        "$(ratio "$(median "full-ours$w-$t" 1)" "$(median "full-rsync-$t" 1)")"
    done
    echo
  done
  echo
  local line
  line=$(printf '%-26s' "peak memory, MiB")
  for w in "${counts[@]}"; do line+=$(printf ' %11s' "$(workers_label "$w")"); done
  printf '%s %9s %9s\n' "$line" cp rsync
  for t in mixed small folder; do
    if [ "$t" != folder ]; then
      line=$(printf '%-26s' "full backup, $t")
      for w in "${counts[@]}"; do line+=$(printf ' %11s' "$(mib "full-ours$w-$t")"); done
      printf '%s %9s %9s\n' "$line" "$(mib "full-cp-$t")" "$(mib "full-rsync-$t")"
    fi
    line=$(printf '%-26s' "nothing changed, $t")
    for w in "${counts[@]}"; do line+=$(printf ' %11s' "$(mib "same-ours$w-$t")"); done
    printf '%s %9s %9s\n' "$line" "-" "$(mib "same-rsync-$t")"
  done
  echo
  echo "Targets:"
  targets "full backup, mixed" cp full mixed
  targets "full backup, small" cp full small
  targets "nothing changed, mixed" "rsync -rt" same mixed
  targets "nothing changed, small" "rsync -rt" same small
  targets "nothing changed, one folder" "rsync -rt" same folder
  for w in "${counts[@]}"; do
    peak=$(for t in mixed small; do
      median "full-ours$w-$t" 2
      median "same-ours$w-$t" 2
    done | sort -g | tail -1)
    r=$(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }')
    echo "  peak memory, mixed and small trees, $(workers_label "$w"): $r MiB (no worse than 17.5): $(verdict "$r" 17.5)"
  done
  folder_memory
  report_abort
  if [ -n "$window_figures" ]; then
    r=$(sed -n 's/^ratio=\([0-9.]*\).*/\1/p' <<<"$window_figures")
    echo "  window, nothing changed, mixed, $(workers_label "$machine"): $r x the run without a window" \
      "(at most 1.10): $(verdict "$r" 1.10)"
  fi
  echo
  report_verify
  if [ -n "$window_figures" ]; then
    echo
    echo "Window (muravelt_window_bench, $(workers_label "$machine"), nothing changed, mixed tree;" \
      "then \"中断\" during full backups):"
    echo "$window_figures" | sed 's/^/  /'
  fi
}

# The Windows programs, a Release build like the one above.
build_win32() {
  cmake -S "$repo" -B "$build_win32" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DMURAVELT_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build_win32" -j2 --target muravelt-cli muravelt_window_bench_win32
}

# A private Wine prefix with the Japanese code page, on a display (Xvfb
# when there is none), s: the trees, e: the medium.
start_wine() {
  export WINEPREFIX="$build_win32/bench-prefix" WINEARCH=win64 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=" LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 TZ=Europe/Berlin
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot --init >/dev/null 2>&1
    wineserver -w
  fi
  wineserver -p
  trap 'wineserver -k 2>/dev/null || true' EXIT
  if [ -z "${DISPLAY:-}" ]; then
    source "$repo/scripts/start-xvfb.sh"
    trap 'wineserver -k 2>/dev/null || true; kill "$xvfb_pid" 2>/dev/null || true' EXIT
  fi
  source "$repo/scripts/wine-japanese-fonts.sh" "$build_win32"
  mkdir -p "$bench_dir/ours-win32"
  ln -sfn "$bench_dir/src" "$WINEPREFIX/dosdevices/s:"
  ln -sfn "$bench_dir/ours-win32" "$WINEPREFIX/dosdevices/e:"
}

# The Win32 section of the figures: from its heading to the end.
win32_heading='Win32 window under Wine'
win32_section() {
  [ -f "$results" ] || return 0
  sed -n "/^$win32_heading/,\$p" "$results"
}

# The first WIN32_FOLDERS top folders of the small tree, listed on the
# medium; the command line's program has e: as its backup drive.
bench_win32() {
  local folders=${WIN32_FOLDERS:-8} prog="$bench_dir/prog-win32" t name
  rm -rf "$prog" "$bench_dir/ours-win32"
  mkdir -p "$prog" "$bench_dir/ours-win32"
  for ((t = 0; t < folders; t++)); do
    if ((t % 5 == 0)); then name="資料 $t"; else name="Folder$t"; fi
    printf 'DIR=S:\\small\\%s\r\n' "$name"
  done | iconv -f UTF-8 -t CP932 >"$bench_dir/ours-win32/Muravelt.txt"
  cp "$build_win32/src/cli/muravelt-cli.exe" "$prog/"
  wine "$prog/muravelt-cli.exe" drive e: </dev/null >/dev/null
  echo "The Win32 window and muravelt-cli.exe under Wine, $folders folders of the small tree," \
    "${RUNS:-3} rounds..." >&2
  if ! wine "$build_win32/bench/window_win32/muravelt_window_bench_win32.exe" \
    "$(winepath -w "$prog/muravelt-cli.exe")" e: "${RUNS:-3}" </dev/null \
    >"$bench_dir/figures/win32" 2>"$bench_dir/figures/stderr"; then
    echo "bench: the Win32 window benchmark failed" >&2
    cat "$bench_dir/figures/stderr" >&2
    exit 1
  fi
}

install_tools
build_release
build_win32=$repo/build-bench-win64
if [ "$only" = win32 ]; then
  build_win32
  check_space
  mkdir -p "$bench_dir/src"
  generate small
  start_wine
  rm -rf "$bench_dir/figures"
  mkdir -p "$bench_dir/figures"
  load=$(cut -d' ' -f1-3 /proc/loadavg)
  bench_win32
  section=$({
    echo "$win32_heading, $(date -u '+%Y-%m-%d %H:%M UTC'), commit $(git -C "$repo" rev-parse --short HEAD);" \
      "$(wine --version), $(nproc) cores; load average $load at the start," \
      "$(cut -d' ' -f1-3 /proc/loadavg) at the end"
    echo "First full backups of the small tree's first ${WIN32_FOLDERS:-8} folders through the backup window"
    echo "(the run and the close that writes its log) and through muravelt-cli.exe, in paired rounds"
    echo "that take turns to go first; then \"中断\" at random points of full backups:"
    tr -d '\r' <"$bench_dir/figures/win32" | sed 's/^/  /'
  })
  echo "$section"
  mkdir -p "$(dirname "$results")"
  if [ -f "$results" ]; then
    # (The substitution drops the blank lines before the old section.)
    others=$(sed "/^$win32_heading/,\$d" "$results")
    printf '%s\n\n%s\n' "$others" "$section" >"$results"
  else
    echo "$section" >"$results"
  fi
  rm -rf "${bench_dir:?}/ours-win32" "${bench_dir:?}/prog-win32"
  exit 0
fi
check_space
mkdir -p "$bench_dir/src"
rm -rf "$bench_dir/figures"
mkdir -p "$bench_dir/figures"
workers_line >&2
if [ "$only" = abort ]; then
  generate mixed
  prepare_program mixed
  fresh_medium mixed
  measure "full-ours$machine-mixed" env MURAVELT_WORKERS="$machine" "$bench_dir/prog-mixed/muravelt-cli" backup
  bench_abort
  workers_line
  report_abort
  rm -rf "${bench_dir:?}"/ours-*
  exit 0
fi
if [ "$only" = folder ]; then
  generate folder
  prepare_program folder
  bench_folder
  workers_line
  report_folder
  rm -rf "${bench_dir:?}"/ours-* "${bench_dir:?}"/rsync-*
  exit 0
fi
if [ "$only" = verify ]; then
  generate mixed
  prepare_program mixed
  fresh_medium mixed
  MURAVELT_WORKERS=$machine "$bench_dir/prog-mixed/muravelt-cli" backup >/dev/null
  bench_verify
  echo "Muravelt benchmark, verify only, $(date -u '+%Y-%m-%d %H:%M UTC'), commit $(git -C "$repo" rev-parse --short HEAD)," \
    "$runs rounds, medians; $(diff --version | head -1); $cores cores, $(workers_label "$machine")" |
    tee "$repo/bench/results/verify.txt"
  report_verify | tee -a "$repo/bench/results/verify.txt"
  rm -rf "${bench_dir:?}"/ours-*
  exit 0
fi
for kind in mixed small; do
  generate "$kind"
  prepare_program "$kind"
  bench_tree "$kind"
  if [ "$kind" = mixed ]; then bench_verify; fi
done
generate folder
prepare_program folder
bench_folder

# The window's own benchmark, on the medium that now holds the mixed tree.
window_figures=
window_bench=$build/bench/window/muravelt_window_bench
if [ -x "$window_bench" ]; then
  echo "Window benchmark..." >&2
  window_figures=$(MURAVELT_WORKERS=$machine QT_QPA_PLATFORM=offscreen \
    "$window_bench" "$bench_dir/src/mixed" "$bench_dir/ours-mixed" "$runs")
fi
bench_abort

mkdir -p "$(dirname "$results")"
kept=$(win32_section)
report | tee "$results"
[ -z "$kept" ] || printf '\n%s\n' "$kept" >>"$results"
# The generated trees stay for the next run; the copies go.
rm -rf "${bench_dir:?}"/ours-* "${bench_dir:?}"/rsync-* "${bench_dir:?}"/cp-*
