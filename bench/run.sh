#!/usr/bin/env bash
# The benchmark: muravelt-cli against cp and rsync, side by side in one run,
# on two generated trees (10,000 files of mixed sizes, 100,000 small files),
# the run with nothing changed against rsync on one folder of 200,000 small
# files, "verify --content" against diff -r on the mixed tree, and the time
# an abort takes. Apart from these, on request, the Win32 backup window
# against muravelt-cli.exe under Wine.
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
#   WIN32_FOLDERS  top folders of the small tree the Win32 case backs up
#              (default 8 of its 40: 20,000 files; a run takes minutes
#              under Wine); its rounds default to 3
#
# Caches stay warm: dropping them needs root and disturbs everyone else on
# the machine. Every command meets the same warm source, and each run
# starts after a sync, so no run pays for the write-back of the one before.
# The figures go to bench/results/latest.txt; its Win32 section, at its
# end, is replaced only by a run of the Win32 case and kept by the others.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
bench_dir=${BENCH_DIR:-${TMPDIR:-/tmp}/muravelt-bench}
runs=${RUNS:-5}
seed=${SEED:-1}
only=${ONLY:-}
build=$repo/build-bench
results=$repo/bench/results/latest.txt
needed_gb=10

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

bench_tree() {
  local kind=$1 prog="$bench_dir/prog-$1/muravelt-cli"
  local src="$bench_dir/src/$1" cp_dst="$bench_dir/cp-$1" rsync_dst="$bench_dir/rsync-$1"
  echo "Full backups of the $kind tree, $runs rounds..." >&2
  for ((i = 1; i <= runs; i++)); do
    fresh_medium "$kind"
    measure "full-ours-$kind" "$prog" backup
    fresh_folder "$cp_dst"
    measure "full-cp-$kind" cp -r --preserve=timestamps "$src" "$cp_dst/"
    fresh_folder "$rsync_dst"
    measure "full-rsync-$kind" rsync -rt "$src" "$rsync_dst/"
  done
  rm -rf "$cp_dst"
  echo "Runs with nothing changed on the $kind tree, $runs rounds..." >&2
  for ((i = 1; i <= runs; i++)); do
    rm -f "$bench_dir/prog-$kind/Muravelt.log"
    measure "same-ours-$kind" "$prog" backup
    measure "same-rsync-$kind" rsync -rt "$src" "$rsync_dst/"
  done
}

# One folder of 200,000 files, nothing changed: both destinations are
# brought up to date first, unmeasured.
bench_folder() {
  local prog="$bench_dir/prog-folder/muravelt-cli" src="$bench_dir/src/folder"
  local rsync_dst="$bench_dir/rsync-folder"
  echo "Runs with nothing changed on one folder of 200,000 files, $runs rounds..." >&2
  fresh_medium folder
  "$prog" backup >/dev/null
  fresh_folder "$rsync_dst"
  rsync -rt "$src" "$rsync_dst/"
  for ((i = 1; i <= runs; i++)); do
    rm -f "$bench_dir/prog-folder/Muravelt.log"
    measure same-ours-folder "$prog" backup
    measure same-rsync-folder rsync -rt "$src" "$rsync_dst/"
  done
}

report_folder() {
  local ours_s rsync_s ours_m rsync_m r
  ours_s=$(median same-ours-folder 1)
  rsync_s=$(median same-rsync-folder 1)
  ours_m=$(awk -v k="$(median same-ours-folder 2)" 'BEGIN { printf "%.1f", k / 1024 }')
  rsync_m=$(awk -v k="$(median same-rsync-folder 2)" 'BEGIN { printf "%.1f", k / 1024 }')
  printf '%-26s %9s %9s %11s %11s %11s\n' "one folder" "ours s" "rsync s" "ours/rsync" "ours MiB" "rsync MiB"
  printf '%-26s %9s %9s %11s %11s %11s\n' "nothing changed" "$ours_s" "$rsync_s" \
    "$(ratio "$ours_s" "$rsync_s")" "$ours_m" "$rsync_m"
  r=$(ratio "$ours_s" "$rsync_s")
  echo "  nothing changed, one folder: $r x rsync -rt (at most 0.60): $(verdict "$r" 0.60)"
  echo "  peak memory, one folder: $ours_m MiB (at most rsync's $rsync_m): $(verdict "$ours_m" "$rsync_m")"
}

# Both read every file of the source and of the medium's copy; the medium
# holds the mixed tree from the backups before.
bench_verify() {
  local prog="$bench_dir/prog-mixed/muravelt-cli"
  echo "verify --content and diff -r over the mixed tree, $runs rounds..." >&2
  for ((i = 1; i <= runs; i++)); do
    measure verify-ours-mixed "$prog" verify --content
    measure verify-diff-mixed diff -r "$bench_dir/src/mixed" "$bench_dir/ours-mixed/mixed"
  done
}

report_verify() {
  local ours_s diff_s r
  ours_s=$(median verify-ours-mixed 1)
  diff_s=$(median verify-diff-mixed 1)
  printf '%-26s %9s %9s %9s\n' "run" "ours s" "diff s" "ours/diff"
  printf '%-26s %9s %9s %9s\n' "verify --content, mixed" "$ours_s" "$diff_s" \
    "$(ratio "$ours_s" "$diff_s")"
  r=$(ratio "$ours_s" "$diff_s")
  echo "  verify --content, mixed: $r x diff -r (at most 1.00): $(verdict "$r" 1.00)"
}

# The first Ctrl-C of a full backup of the mixed tree, at a random point of
# it: the time from the SIGINT to the program's exit, 2 x RUNS + 1 times.
bench_abort() {
  local prog="$bench_dir/prog-mixed/muravelt-cli" full pid status delay start end
  local presses=$((2 * runs + 1)) pressed=0 misses=0
  full=$(median full-ours-mixed 1)
  echo "SIGINT during full backups of the mixed tree, $presses times..." >&2
  RANDOM=$seed
  while ((pressed < presses && misses < 20)); do
    fresh_medium mixed
    sync
    "$prog" backup >/dev/null 2>&1 &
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
  echo "  abort (SIGINT to exit), mixed: median ${ms% *} ms (under 20): $(verdict "${ms% *}" 19.99)," \
    "worst ${ms#* } ms (under 50): $(verdict "${ms#* }" 49.99); $(wc -l <"$bench_dir/figures/abort-cli") signals"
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
  local t cp_s rsync_s ours_s r
  echo "Muravelt benchmark, $(date -u '+%Y-%m-%d %H:%M UTC'), commit $(git -C "$repo" rev-parse --short HEAD)"
  echo
  echo "Machine: $(lscpu | sed -n 's/^Model name: *//p' | head -1), $(nproc) cores," \
    "$(free -g | awk '/^Mem:/ { print $2 }') GiB memory, Linux $(uname -r)," \
    "file system $(df -PT "$bench_dir" | awk 'NR == 2 { print $2 }')"
  echo "Tools: $(cp --version | head -1), $(rsync --version | head -1 | sed 's/  */ /g')"
  echo "Warm caches, $runs rounds per command, medians; each run after a sync."
  echo "Trees: mixed = 10,000 files in 200 folders, 980 MB with four of 64 MiB;"
  echo "       small = 100,000 files of up to 4 KiB in 2,000 folders;"
  echo "       folder = 200,000 files of up to 4 KiB in one folder."
  echo
  printf '%-26s %9s %9s %9s %9s %11s\n' "run" "ours s" "cp s" "rsync s" "ours/cp" "ours/rsync"
  for t in mixed small; do
    ours_s=$(median "full-ours-$t" 1)
    cp_s=$(median "full-cp-$t" 1)
    rsync_s=$(median "full-rsync-$t" 1)
    printf '%-26s %9s %9s %9s %9s %11s\n' "full backup, $t" "$ours_s" "$cp_s" "$rsync_s" \
      "$(ratio "$ours_s" "$cp_s")" "$(ratio "$ours_s" "$rsync_s")"
    ours_s=$(median "same-ours-$t" 1)
    rsync_s=$(median "same-rsync-$t" 1)
    printf '%-26s %9s %9s %9s %9s %11s\n' "nothing changed, $t" "$ours_s" "-" "$rsync_s" "-" \
      "$(ratio "$ours_s" "$rsync_s")"
  done
  echo
  printf '%-26s %9s %9s %9s\n' "peak memory, MiB" "ours" "cp" "rsync"
  for t in mixed small; do
    printf '%-26s %9s %9s %9s\n' "full backup, $t" \
      "$(awk -v k="$(median "full-ours-$t" 2)" 'BEGIN { printf "%.1f", k / 1024 }')" \
      "$(awk -v k="$(median "full-cp-$t" 2)" 'BEGIN { printf "%.1f", k / 1024 }')" \
      "$(awk -v k="$(median "full-rsync-$t" 2)" 'BEGIN { printf "%.1f", k / 1024 }')"
    printf '%-26s %9s %9s %9s\n' "nothing changed, $t" \
      "$(awk -v k="$(median "same-ours-$t" 2)" 'BEGIN { printf "%.1f", k / 1024 }')" "-" \
      "$(awk -v k="$(median "same-rsync-$t" 2)" 'BEGIN { printf "%.1f", k / 1024 }')"
  done
  echo
  echo "Targets:"
  local limit peak
  for t in mixed small; do
    r=$(ratio "$(median "full-ours-$t" 1)" "$(median "full-cp-$t" 1)")
    echo "  full backup, $t: $r x cp (at most 1.05): $(verdict "$r" 1.05)"
  done
  for t in mixed small; do
    limit=0.60
    [ "$t" = small ] && limit=0.75
    r=$(ratio "$(median "same-ours-$t" 1)" "$(median "same-rsync-$t" 1)")
    echo "  nothing changed, $t: $r x rsync -rt (at most $limit): $(verdict "$r" $limit)"
  done
  peak=$(for n in full-ours-mixed same-ours-mixed full-ours-small same-ours-small; do
    median "$n" 2
  done | sort -g | tail -1)
  r=$(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }')
  echo "  peak memory, mixed and small trees: $r MiB (no worse than 17.5): $(verdict "$r" 17.5)"
  report_abort
  echo
  report_folder
  echo
  report_verify
  if [ -n "$window_figures" ]; then
    echo
    echo "Window (muravelt_window_bench, nothing changed, mixed tree; then \"中断\" during full backups):"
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
if [ "$only" = abort ]; then
  generate mixed
  prepare_program mixed
  fresh_medium mixed
  measure full-ours-mixed "$bench_dir/prog-mixed/muravelt-cli" backup
  bench_abort
  report_abort
  rm -rf "${bench_dir:?}"/ours-*
  exit 0
fi
if [ "$only" = folder ]; then
  generate folder
  prepare_program folder
  bench_folder
  report_folder
  rm -rf "${bench_dir:?}"/ours-* "${bench_dir:?}"/rsync-*
  exit 0
fi
if [ "$only" = verify ]; then
  generate mixed
  prepare_program mixed
  fresh_medium mixed
  "$bench_dir/prog-mixed/muravelt-cli" backup >/dev/null
  bench_verify
  echo "Muravelt benchmark, verify only, $(date -u '+%Y-%m-%d %H:%M UTC'), commit $(git -C "$repo" rev-parse --short HEAD)," \
    "$runs rounds, medians; $(diff --version | head -1)" | tee "$repo/bench/results/verify.txt"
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
  window_figures=$(QT_QPA_PLATFORM=offscreen "$window_bench" "$bench_dir/src/mixed" "$bench_dir/ours-mixed" "$runs")
fi
bench_abort

mkdir -p "$(dirname "$results")"
kept=$(win32_section)
report | tee "$results"
[ -z "$kept" ] || printf '\n%s\n' "$kept" >>"$results"
# The generated trees stay for the next run; the copies go.
rm -rf "${bench_dir:?}"/ours-* "${bench_dir:?}"/rsync-* "${bench_dir:?}"/cp-*
