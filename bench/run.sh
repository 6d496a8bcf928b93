#!/usr/bin/env bash
# The benchmark: muravelt-cli against cp and rsync, side by side in one run,
# on two generated trees (10,000 files of mixed sizes, 100,000 small files),
# the run with nothing changed against rsync on them and on one folder of
# 200,000 small files, "verify --content" against diff -r on the mixed tree,
# and the time an abort takes. Apart from these, on request, the Win32
# backup window against muravelt-cli.exe under Wine.
#
# The medium is a file system of its own, as a stick is, made anew for
# every run that starts from an empty medium: an ext4 image on a loop
# device, then an exFAT image through FUSE (exfat-fuse) as the second
# medium, both mounted in a private mount namespace of the benchmark's own
# (so it runs as root). A flush of the medium then writes only what went
# onto it: the program's final flush is matched by `sync -f` of the medium
# after cp and rsync, for the same durability. The images live in a tmpfs
# of that namespace unless BENCH_IMAGES names a folder for them.
#
# Every muravelt-cli backup is measured twice in each round, with its copy
# pool at one worker (MURAVELT_WORKERS=1) and at the machine's size
# (MURAVELT_WORKERS=N, N from nproc), beside `cp -r --preserve=timestamps`
# + `sync -f`, plain `cp -r` and `rsync -rt` + `sync -f`; on a machine of one
# core only the first. On ext4 the targets depend on N: a full backup at
# most 0.35 x (cp + sync -f) with 4 workers or more, 0.6 x with 2 or 3,
# 0.8 x with one; nothing changed at most 0.25, 0.4 and 0.45 x (rsync -rt +
# sync -f). On exFAT there is no target but that N workers are no slower
# than one. The one folder is measured on ext4 only (exfat-fuse looks a
# name up by reading its folder through). The abort, verify and the window
# run at N workers, on ext4.
#
#   bench/run.sh
#   bench/run.sh --quick        # trees a tenth of the size, one round, no
#                               # window: proves the benchmark works in about
#                               # a minute (figures in bench/out/quick.txt)
#   ONLY=verify bench/run.sh    # just the verify case (figures on stdout and
#                               # in bench/results/verify.txt)
#   ONLY=abort bench/run.sh     # just the command line's abort (on stdout)
#   ONLY=folder bench/run.sh    # just the one large folder (on stdout)
#   ONLY=win32 bench/run.sh     # the Win32 window against muravelt-cli.exe
#                               # under Wine (figures on stdout and in the
#                               # Win32 section of bench/results/latest.txt)
#
# Settings through the environment:
#   BENCH_DIR  scratch folder for the trees and the program folders (about
#              3 GB); default: $TMPDIR or /tmp, then muravelt-bench
#   BENCH_IMAGES  folder of the media's images (default: a tmpfs, which
#              holds up to about 3 GB at once); a folder on a disk makes
#              each flush go through to that disk
#   RUNS       measured runs of each command (default 5, --quick 1);
#              medians are shown
#   SEED       seed of the generated trees (default 1)
#   ONLY       "verify", "abort", "folder" or "win32" for that case alone
#   MURAVELT_WORKERS  the machine's size to measure instead of nproc's
#   WIN32_FOLDERS  top folders of the small tree the Win32 case backs up
#              (default 8 of its 40: 20,000 files; a run takes minutes
#              under Wine); its rounds default to 3
#
# Caches stay warm: dropping them disturbs everyone else on the machine.
# Every command meets the same warm source, and each run starts after a
# sync, so no run pays for the write-back of the one before.
# The figures go to bench/results/latest.txt, the core and worker counts at
# its top; its Win32 section, at its end, is replaced only by a run of the
# Win32 case and kept by the others.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
quick=0
case ${1-} in
  --quick) quick=1 ;;
  "") ;;
  *) echo "usage: bench/run.sh [--quick]" >&2; exit 2 ;;
esac
bench_dir=${BENCH_DIR:-${TMPDIR:-/tmp}/muravelt-bench}
seed=${SEED:-1}
only=${ONLY:-}
build=$repo/build-bench
results=$repo/bench/results/latest.txt
needed_gb=3
# The quick run's trees: the counts divided by this.
divisor=1
runs=${RUNS:-5}
if ((quick)); then
  divisor=10
  runs=${RUNS:-1}
  results=$repo/bench/out/quick.txt
  needed_gb=1
  if [ -n "$only" ]; then
    echo "bench: --quick runs the whole benchmark; ONLY is for the full one" >&2
    exit 2
  fi
fi
src_root=$bench_dir/src
((divisor == 1)) || src_root=$bench_dir/src-quick
media_dir=$bench_dir/media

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

if [ "$only" != win32 ] && [ "$(id -u)" -ne 0 ]; then
  echo "bench: the media are mounted file systems: run bench/run.sh as root" >&2
  exit 1
fi

install_tools() {
  local missing=()
  command -v rsync >/dev/null || missing+=(rsync)
  [ -x /usr/bin/time ] || missing+=(time)
  command -v cmake >/dev/null || missing+=(cmake build-essential)
  if [ "$only" != win32 ]; then
    command -v unshare >/dev/null && command -v losetup >/dev/null || missing+=(util-linux mount)
    command -v mkfs.ext4 >/dev/null || missing+=(e2fsprogs)
    command -v mkfs.exfat >/dev/null || missing+=(exfatprogs)
    command -v mount.exfat-fuse >/dev/null || missing+=(exfat-fuse)
  fi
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
  if [ -z "$only" ] && ((!quick)) && grep -q muravelt_window_bench <<<"$known"; then
    targets+=(muravelt_window_bench)
  fi
  cmake --build "$build" -j2 --target "${targets[@]}"
}

check_space() {
  mkdir -p "$bench_dir"
  local free_kb
  free_kb=$(df -Pk "$bench_dir" | awk 'NR == 2 { print $4 }')
  if [ -z "$(ls -A "$src_root" 2>/dev/null)" ] && [ "$free_kb" -lt $((needed_gb << 20)) ]; then
    echo "bench: $bench_dir has $((free_kb >> 20)) GB free; about $needed_gb GB are needed" \
      "(set BENCH_DIR to a roomier folder)" >&2
    exit 1
  fi
}

# The tree is generated once per seed and kept for later runs.
generate() {
  local kind=$1 stamp="$src_root/$1.stamp"
  if [ "$(cat "$stamp" 2>/dev/null)" != "seed $seed" ]; then
    echo "Generating the $kind tree (seed $seed)..." >&2
    rm -rf "${src_root:?}/$kind" "$stamp"
    "$build/bench/tools/muravelt_bench_tree" "$kind" "$src_root/$kind" "$seed" "$divisor"
    echo "seed $seed" >"$stamp"
  fi
  # Warm the source for every command alike.
  find "$src_root/$kind" -type f -exec cat {} + >/dev/null
}

# The media. Two mount points, ours for muravelt-cli's copy and other for
# cp's or rsync's, each made anew on a blank image (mkfs) whenever a run
# starts from an empty medium, so that every round meets the same medium.
# The loop device is let go once mounted: it goes by itself at the unmount.
images=${BENCH_IMAGES:-}
fs=ext4
medium_mb=0
medium_inodes=0

start_media() {
  mkdir -p "$media_dir/ours" "$media_dir/other"
  if [ -z "$images" ]; then
    images=$media_dir/images
    mkdir -p "$images"
    mount -t tmpfs -o mode=0700 muravelt-bench "$images"
  fi
  mkdir -p "$images"
  trap stop_media EXIT
}

# The FUSE daemons live in the namespace and would keep it: they are let
# go by unmounting.
stop_media() {
  drop_medium ours
  drop_medium other
  rm -f "$images/ours.img" "$images/other.img"
  if [ -z "${BENCH_IMAGES:-}" ] && mountpoint -q "$images"; then umount "$images"; fi
  return 0
}

drop_medium() {
  local point=$media_dir/$1
  if mountpoint -q "$point"; then umount "$point"; fi
}

# size_media KIND: the size and the inodes of a medium that holds KIND's
# tree with room to spare.
size_media() {
  local src=$src_root/$1
  medium_mb=$(du -sm "$src" | awk '{ printf "%d", $1 * 1.3 + 256 }')
  medium_inodes=$(find "$src" | wc -l | awk '{ printf "%d", $1 * 1.2 + 4096 }')
}

# make_medium ours|other: a blank medium of the file system $fs.
make_medium() {
  local which=$1 point=$media_dir/$1 image=$images/$1.img dev
  drop_medium "$which"
  rm -f "$image"
  truncate -s "${medium_mb}M" "$image"
  case $fs in
    ext4)
      # Inode tables and journal written now, not by the kernel during the runs.
      mkfs.ext4 -q -F -N "$medium_inodes" -E lazy_itable_init=0,lazy_journal_init=0,nodiscard "$image"
      dev=$(losetup -f --show "$image")
      mount -t ext4 "$dev" "$point"
      rmdir "$point/lost+found"
      ;;
    exfat)
      # Clusters of 4 KiB, so that the small tree fits as it does on ext4.
      mkfs.exfat -c 4K "$image" >/dev/null
      dev=$(losetup -f --show "$image")
      if ! mount.exfat-fuse "$dev" "$point" >"$bench_dir/figures/stderr" 2>&1; then
        echo "bench: mount.exfat-fuse $dev failed" >&2
        cat "$bench_dir/figures/stderr" >&2
        losetup -d "$dev"
        exit 1
      fi
      ;;
  esac
  losetup -d "$dev"
}

fs_label() { if [ "$1" = exfat ]; then echo "exFAT (exfat-fuse)"; else echo ext4; fi; }

# A program folder per tree: its executable, drive table and settings;
# c: is the scratch folder, which holds the sources and the executable
# (the program must live on a drive), e: is the medium.
prepare_program() {
  local kind=$1 prog="$bench_dir/prog-$1"
  rm -rf "$prog"
  mkdir -p "$prog"
  cp "$build/src/cli/muravelt-cli" "$prog/"
  printf 'c: fixed %s\ne: removable %s\n' "$bench_dir" "$media_dir/ours" >"$prog/drives.conf"
  "$prog/muravelt-cli" drive e: >/dev/null
}

# fresh_medium KIND: a blank medium for muravelt-cli, its folder list on it.
fresh_medium() {
  local kind=$1
  make_medium ours
  printf 'DIR=C:\\%s\\%s\r\n' "${src_root##*/}" "$kind" >"$media_dir/ours/Muravelt.txt"
  rm -f "$bench_dir/prog-$kind/Muravelt.log" "$bench_dir/prog-$kind/Muravelt.pad"
}

# The commands measured against muravelt-cli, each onto the other medium:
# sh -c SCRIPT sh SOURCE MEDIUM.
copy_synced='cp -r --preserve=timestamps "$1" "$2/" && sync -f "$2"'
copy_plain='cp -r "$1" "$2/"'
rsync_synced='rsync -rt "$1" "$2/" && sync -f "$2"'

# quietly COMMAND...: an unmeasured run, its output shown only if it fails.
quietly() {
  if ! "$@" >"$bench_dir/figures/stderr" 2>&1; then
    echo "bench: failed: $*" >&2
    cat "$bench_dir/figures/stderr" >&2
    exit 1
  fi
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

rounds_label() { if (($1 == 1)); then echo "1 round"; else echo "$1 rounds"; fi; }
workers_label() { if (($1 == 1)); then echo "1 worker"; else echo "$1 workers"; fi; }

# limit full|same WORKERS: the most a muravelt-cli run on ext4 may take, as
# a multiple of cp + sync -f (full) or of rsync -rt + sync -f (same).
limit() {
  case $1 in
    full) if (($2 >= 4)); then echo 0.35; elif (($2 >= 2)); then echo 0.60; else echo 0.80; fi ;;
    same) if (($2 >= 4)); then echo 0.25; elif (($2 >= 2)); then echo 0.40; else echo 0.45; fi ;;
  esac
}

# The figures are named FS-STAGE-WHO-KIND: WHO is oursWORKERS for
# muravelt-cli, cpsync, cp or rsync.
bench_tree() {
  local kind=$1 prog="$bench_dir/prog-$1/muravelt-cli" first second
  local src="$src_root/$1" other="$media_dir/other" f="$fs-full" s="$fs-same"
  echo "Full backups of the $kind tree onto $(fs_label "$fs"), $(rounds_label "$runs")..." >&2
  for ((i = 1; i <= runs; i++)); do
    read -r first second <<<"$(round_counts "$i")"
    fresh_medium "$kind"
    measure "$f-ours$first-$kind" env MURAVELT_WORKERS="$first" "$prog" backup
    make_medium other
    measure "$f-cpsync-$kind" sh -c "$copy_synced" sh "$src" "$other"
    make_medium other
    measure "$f-cp-$kind" sh -c "$copy_plain" sh "$src" "$other"
    make_medium other
    measure "$f-rsync-$kind" sh -c "$rsync_synced" sh "$src" "$other"
    if [ -n "$second" ]; then
      fresh_medium "$kind"
      measure "$f-ours$second-$kind" env MURAVELT_WORKERS="$second" "$prog" backup
    fi
  done
  # Each medium now holds its copy: muravelt-cli's and rsync's.
  echo "Runs with nothing changed on the $kind tree on $(fs_label "$fs"), $(rounds_label "$runs")..." >&2
  for ((i = 1; i <= runs; i++)); do
    read -r first second <<<"$(round_counts "$i")"
    rm -f "$bench_dir/prog-$kind/Muravelt.log"
    measure "$s-ours$first-$kind" env MURAVELT_WORKERS="$first" "$prog" backup
    measure "$s-rsync-$kind" sh -c "$rsync_synced" sh "$src" "$other"
    if [ -n "$second" ]; then
      rm -f "$bench_dir/prog-$kind/Muravelt.log"
      measure "$s-ours$second-$kind" env MURAVELT_WORKERS="$second" "$prog" backup
    fi
  done
}

# One folder of 200,000 files on ext4, nothing changed: both media are
# brought up to date first, unmeasured.
bench_folder() {
  local prog="$bench_dir/prog-folder/muravelt-cli" src="$src_root/folder"
  local other="$media_dir/other" first second
  echo "Runs with nothing changed on one folder of $(folder_files) files, $(rounds_label "$runs")..." >&2
  fresh_medium folder
  quietly env MURAVELT_WORKERS="$machine" "$prog" backup
  make_medium other
  quietly rsync -rt "$src" "$other/"
  for ((i = 1; i <= runs; i++)); do
    read -r first second <<<"$(round_counts "$i")"
    rm -f "$bench_dir/prog-folder/Muravelt.log"
    measure "ext4-same-ours$first-folder" env MURAVELT_WORKERS="$first" "$prog" backup
    measure ext4-same-rsync-folder sh -c "$rsync_synced" sh "$src" "$other"
    if [ -n "$second" ]; then
      rm -f "$bench_dir/prog-folder/Muravelt.log"
      measure "ext4-same-ours$second-folder" env MURAVELT_WORKERS="$second" "$prog" backup
    fi
  done
}

folder_files() { awk -v d="$divisor" 'BEGIN { n = 200000 / d; printf "%d,%03d", n / 1000, n % 1000 }'; }

# The table of a file system: one row per case, its cp + sync -f or
# rsync -rt + sync -f figure beside muravelt-cli's at each worker count,
# with the ratio and its verdict: against the target on ext4, against one
# worker on exFAT.
cell_format='  %12s %6s  %-22s'
table_header() {
  local line w
  line=$(printf '%-24s %-16s %10s' case against "them s")
  for w in "${counts[@]}"; do
    line+=$(printf "$cell_format" "$(workers_label "$w") s" ratio verdict)
  done
  sed 's/ *$//' <<<"$line"
}

base_of() { if [ "$1" = same ]; then echo rsync; else echo cpsync; fi; }
against_of() { if [ "$1" = same ]; then echo "rsync -rt+sync"; else echo "cp -r+sync"; fi; }

# verdict_of FS STAGE KIND WORKERS RATIO: "met (LIMIT)" or "MISSED (LIMIT)".
verdict_of() {
  local l
  if [ "$1" = exfat ]; then
    (($4 == 1)) && return 0
    l=$(ratio "$(median "$1-$2-ours1-$3" 1)" "$(median "$1-$2-$(base_of "$2")-$3" 1)")
    echo "$(verdict "$5" "$l") (1 worker's $l)"
  else
    l=$(limit "$2" "$4")
    echo "$(verdict "$5" "$l") ($l)"
  fi
}

# row FS LABEL STAGE KIND
row() {
  local base base_s w s r line
  base=$(base_of "$3")
  base_s=$(median "$1-$3-$base-$4" 1)
  line=$(printf '%-24s %-16s %10s' "$2" "$(against_of "$3")" "$base_s")
  for w in "${counts[@]}"; do
    s=$(median "$1-$3-ours$w-$4" 1)
    r=$(ratio "$s" "$base_s")
    line+=$(printf "$cell_format" "$s" "$r" "$(verdict_of "$1" "$3" "$4" "$w" "$r")")
  done
  sed 's/ *$//' <<<"$line"
}

# targets FS LABEL STAGE KIND: the verdict lines of a row.
targets() {
  local base w r v
  base=$(base_of "$3")
  for w in "${counts[@]}"; do
    r=$(ratio "$(median "$1-$3-ours$w-$4" 1)" "$(median "$1-$3-$base-$4" 1)")
    v=$(verdict_of "$1" "$3" "$4" "$w" "$r")
    [ -n "$v" ] || continue
    echo "  $(fs_label "$1"), $2, $(workers_label "$w"): $r x $(against_of "$3"): ${v% (*}" \
      "(at most ${v#*(}"
  done
}

# others FS KIND: the full backups against plain cp -r and rsync -rt + sync -f.
others() {
  local w line
  line=$(printf '  full backup, %s: cp -r %s s, rsync -rt+sync %s s' "$2" \
    "$(median "$1-full-cp-$2" 1)" "$(median "$1-full-rsync-$2" 1)")
  for w in "${counts[@]}"; do
    line+=$(printf '; %s %s x cp -r, %s x rsync' "$(workers_label "$w")" \
      "$(ratio "$(median "$1-full-ours$w-$2" 1)" "$(median "$1-full-cp-$2" 1)")" \
      "$(ratio "$(median "$1-full-ours$w-$2" 1)" "$(median "$1-full-rsync-$2" 1)")")
  done
  echo "$line"
}

# The core count and the machine's size the run measures, at its top.
workers_line() {
  local measured=${counts[*]} alone=
  ((machine > 1)) || alone=" (one measurement only)"
  echo "Cores: $cores (nproc); workers: ${measured// / and }, the machine's size $machine from $machine_from$alone"
}

folder_memory() {
  local w ours theirs
  theirs=$(mib ext4-same-rsync-folder)
  for w in "${counts[@]}"; do
    ours=$(mib "ext4-same-ours$w-folder")
    echo "  peak memory, one folder, $(workers_label "$w"): $ours MiB (at most rsync's $theirs): $(verdict "$ours" "$theirs")"
  done
}

report_folder() {
  table_header
  row ext4 "nothing changed, folder" same folder
  targets ext4 "nothing changed, one folder" same folder
  folder_memory
}

# Both read every file of the source and of the medium's copy; the ext4
# medium holds the mixed tree from the backups before.
bench_verify() {
  local prog="$bench_dir/prog-mixed/muravelt-cli"
  echo "verify --content and diff -r over the mixed tree, $(rounds_label "$runs")..." >&2
  for ((i = 1; i <= runs; i++)); do
    measure verify-ours-mixed env MURAVELT_WORKERS="$machine" "$prog" verify --content
    measure verify-diff-mixed diff -r "$src_root/mixed" "$media_dir/ours/mixed"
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

# The first Ctrl-C of a full backup of the mixed tree onto a blank ext4
# medium at the machine's size, at a random point of it: the time from the
# SIGINT to the program's exit, its final flush included, 2 x RUNS + 1 times.
bench_abort() {
  local prog="$bench_dir/prog-mixed/muravelt-cli" full pid status delay start end
  local presses=$((2 * runs + 1)) pressed=0 misses=0
  full=$(median "ext4-full-ours$machine-mixed" 1)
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
  if [ ! -s "$bench_dir/figures/abort-cli" ]; then
    echo "  abort (SIGINT to exit), mixed: every run ended before its signal"
    return
  fi
  ms=$(milliseconds abort-cli)
  echo "  abort (SIGINT to exit, the flush included), mixed, ext4, $(workers_label "$machine"):" \
    "median ${ms% *} ms (at most 250): $(verdict "${ms% *}" 250), worst ${ms#* } ms;" \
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

# fs_rows FS: the rows of the cases measured on FS.
fs_rows() {
  row "$1" "full backup, mixed" full mixed
  row "$1" "full backup, small" full small
  row "$1" "nothing changed, mixed" same mixed
  row "$1" "nothing changed, small" same small
  [ "$1" != ext4 ] || row ext4 "nothing changed, folder" same folder
}

memory_table() {
  local line w t f=$1
  line=$(printf '%-26s' "peak memory, MiB, $(fs_label "$f")")
  for w in "${counts[@]}"; do line+=$(printf ' %11s' "$(workers_label "$w")"); done
  printf '%s %9s %9s %9s\n' "$line" "cp+sync" cp "rsync"
  for t in mixed small folder; do
    [ "$t" != folder ] || [ "$f" = ext4 ] || continue
    if [ "$t" != folder ]; then
      line=$(printf '%-26s' "full backup, $t")
      for w in "${counts[@]}"; do line+=$(printf ' %11s' "$(mib "$f-full-ours$w-$t")"); done
      printf '%s %9s %9s %9s\n' "$line" "$(mib "$f-full-cpsync-$t")" "$(mib "$f-full-cp-$t")" \
        "$(mib "$f-full-rsync-$t")"
    fi
    line=$(printf '%-26s' "nothing changed, $t")
    for w in "${counts[@]}"; do line+=$(printf ' %11s' "$(mib "$f-same-ours$w-$t")"); done
    printf '%s %9s %9s %9s\n' "$line" "-" "-" "$(mib "$f-same-rsync-$t")"
  done
}

report() {
  local t w r peak f
  echo "Muravelt benchmark$( ((!quick)) || echo ", quick (trees a tenth of the size)")," \
    "$(date -u '+%Y-%m-%d %H:%M UTC'), commit $(git -C "$repo" rev-parse --short HEAD)"
  workers_line
  echo
  echo "Machine: $(lscpu | sed -n 's/^Model name: *//p' | head -1), $cores cores," \
    "$(free -g | awk '/^Mem:/ { print $2 }') GiB memory, Linux $(uname -r)," \
    "sources on $(df -PT "$src_root" | awk 'NR == 2 { print $2 }');" \
    "load average $load at the start, $(cut -d' ' -f1-3 /proc/loadavg) at the end"
  echo "Media: a blank image made for every run from an empty medium, in $images_on;"
  echo "       ext4 on a loop device, exFAT (4 KiB clusters) through exfat-fuse on a loop device."
  echo "Tools: $(cp --version | head -1), $(rsync --version | head -1 | sed 's/  */ /g')"
  echo "Warm caches, $(rounds_label "$runs") of each command, medians; each run after a sync."
  ((${#counts[@]} == 1)) || echo "In each round the two worker counts take turns to go first, cp and rsync between them."
  echo "cp -r+sync = cp -r --preserve=timestamps, then sync -f of the medium;"
  echo "rsync -rt+sync = rsync -rt, then sync -f of the medium; muravelt-cli flushes the medium itself."
  echo "Trees: mixed = $(tree_line mixed);"
  echo "       small = $(tree_line small);"
  echo "       folder = $(tree_line folder)."
  for f in ext4 exfat; do
    echo
    echo "$(fs_label "$f"):"
    table_header
    fs_rows "$f"
    echo
    echo "The full backups against plain cp -r and rsync -rt + sync -f, which have no target:"
    others "$f" mixed
    others "$f" small
  done
  for f in ext4 exfat; do
    echo
    memory_table "$f"
  done
  echo
  echo "Targets:"
  for f in ext4 exfat; do
    targets "$f" "full backup, mixed" full mixed
    targets "$f" "full backup, small" full small
    targets "$f" "nothing changed, mixed" same mixed
    targets "$f" "nothing changed, small" same small
    [ "$f" != ext4 ] || targets ext4 "nothing changed, one folder" same folder
  done
  for w in "${counts[@]}"; do
    peak=$(for f in ext4 exfat; do
      median "$f-full-ours$w-small" 2
      median "$f-same-ours$w-small" 2
    done | sort -g | tail -1)
    r=$(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }')
    echo "  peak memory, small tree, $(workers_label "$w"): $r MiB (at most 32): $(verdict "$r" 32)"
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
    echo "Window (muravelt_window_bench, $(workers_label "$machine"), nothing changed, mixed tree, ext4;" \
      "then \"中断\" during full backups):"
    echo "$window_figures" | sed 's/^/  /'
  fi
}

# tree_line KIND: what the tree holds.
tree_line() {
  local files folders
  files=$(find "$src_root/$1" -type f | wc -l)
  folders=$(find "$src_root/$1" -mindepth 1 -type d | wc -l)
  if ((folders <= 1)); then folders="one folder"; else folders="$folders folders"; fi
  echo "$files files in $folders, $(du -sm "$src_root/$1" | cut -f1) MB"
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

# The media are mounted in a mount namespace of the benchmark's own, which
# ends with it and which nothing else on the machine sees.
if [ "$only" != win32 ] && [ -z "${MURAVELT_BENCH_NAMESPACE:-}" ]; then
  export MURAVELT_BENCH_NAMESPACE=1
  exec unshare --mount --propagation private bash "$0" "$@"
fi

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
mkdir -p "$src_root"
rm -rf "$bench_dir/figures"
mkdir -p "$bench_dir/figures"
load=$(cut -d' ' -f1-3 /proc/loadavg)
start_media
if [ -n "${BENCH_IMAGES:-}" ]; then
  images_on="$BENCH_IMAGES ($(df -PT "$images" | awk 'NR == 2 { print $2 }'))"
else
  images_on="a tmpfs"
fi
workers_line >&2
if [ "$only" = abort ]; then
  generate mixed
  prepare_program mixed
  size_media mixed
  fresh_medium mixed
  measure "ext4-full-ours$machine-mixed" env MURAVELT_WORKERS="$machine" "$bench_dir/prog-mixed/muravelt-cli" backup
  bench_abort
  workers_line
  report_abort
  exit 0
fi
if [ "$only" = folder ]; then
  generate folder
  prepare_program folder
  size_media folder
  bench_folder
  workers_line
  report_folder
  exit 0
fi
if [ "$only" = verify ]; then
  generate mixed
  prepare_program mixed
  size_media mixed
  fresh_medium mixed
  quietly env MURAVELT_WORKERS="$machine" "$bench_dir/prog-mixed/muravelt-cli" backup
  bench_verify
  echo "Muravelt benchmark, verify only, $(date -u '+%Y-%m-%d %H:%M UTC'), commit $(git -C "$repo" rev-parse --short HEAD)," \
    "$(rounds_label "$runs"), medians; $(diff --version | head -1); $cores cores, $(workers_label "$machine"), ext4 medium" |
    tee "$repo/bench/results/verify.txt"
  report_verify | tee -a "$repo/bench/results/verify.txt"
  exit 0
fi
window_figures=
window_bench=$build/bench/window/muravelt_window_bench
for kind in mixed small; do
  generate "$kind"
  prepare_program "$kind"
  size_media "$kind"
  fs=ext4
  bench_tree "$kind"
  if [ "$kind" = mixed ]; then
    bench_verify
    # The window's own benchmark, on the medium that now holds the mixed tree.
    if ((!quick)) && [ -x "$window_bench" ]; then
      echo "Window benchmark..." >&2
      window_figures=$(MURAVELT_WORKERS=$machine QT_QPA_PLATFORM=offscreen \
        "$window_bench" "$src_root/mixed" "$media_dir/ours" "$runs")
    fi
    bench_abort
  fi
  fs=exfat
  bench_tree "$kind"
done
fs=ext4
generate folder
prepare_program folder
size_media folder
bench_folder

mkdir -p "$(dirname "$results")"
kept=
((quick)) || kept=$(win32_section)
report | tee "$results"
[ -z "$kept" ] || printf '\n%s\n' "$kept" >>"$results"
# The generated trees stay for the next run; the media go with the namespace.
