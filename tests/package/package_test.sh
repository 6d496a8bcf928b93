#!/usr/bin/env bash
# Builds the Debian package with package.sh and checks it: its file list,
# its dependencies, lintian, and the unpacked muravelt-cli run by a user
# who cannot write its folder, with a fresh HOME.
# Usage: package_test.sh SOURCE_DIR VERSION
# Building the package takes minutes, so it runs only when
# MURAVELT_PACKAGE_TEST=1; otherwise it reports itself skipped (77).
set -euo pipefail
source_dir=$1
version=$2
if [ "${MURAVELT_PACKAGE_TEST:-}" != 1 ]; then
  echo "skipped: set MURAVELT_PACKAGE_TEST=1 to build the package and check it"
  exit 77
fi

fail() { echo "FAIL: $*" >&2; exit 1; }

"$source_dir/package.sh"
deb="$source_dir/dist/muravelt_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $deb"

# --- the file list: exactly these files, root's, with their modes
expected="-rwxr-xr-x root/root ./usr/bin/muravelt
-rwxr-xr-x root/root ./usr/bin/muravelt-cli
-rw-r--r-- root/root ./usr/lib/systemd/user/muravelt-watch.service
-rw-r--r-- root/root ./usr/share/applications/muravelt.desktop
-rw-r--r-- root/root ./usr/share/bash-completion/completions/muravelt-cli
-rw-r--r-- root/root ./usr/share/doc/muravelt/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/muravelt/copyright
-rw-r--r-- root/root ./usr/share/icons/hicolor/scalable/apps/muravelt.svg
-rw-r--r-- root/root ./usr/share/man/man1/muravelt-cli.1.gz
-rw-r--r-- root/root ./usr/share/man/man1/muravelt.1.gz
-rw-r--r-- root/root ./usr/share/metainfo/invalid.muravelt.Muravelt.metainfo.xml"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $1, $2, $6}' | LC_ALL=C sort -k3,3)
[ "$files" = "$expected" ] || fail "file list differs:
$(diff <(echo "$expected") <(echo "$files") || true)"
folders=$(dpkg-deb -c "$deb" | awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" {print $1, $6}')
[ -z "$folders" ] || fail "folders with other modes than 755: $folders"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-ipafont-gothic libqt6widgets6 libqt6svg6 libc6 libsystemd0; do
  [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

lint=$(lintian --tag-display-limit 0 "$deb" 2>&1 || true)
echo "$lint"
if grep -q '^E: ' <<<"$lint"; then fail "lintian reports errors"; fi

# --- the unpacked program, as a user who cannot write its folder, and its
# metadata
work=$(mktemp -d /tmp/muravelt-package-XXXXXX)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
chmod 755 "$work"
dpkg-deb -x "$deb" "$work/root"
# The metadata as software centres read it.
appstreamcli validate --no-net "$work/root/usr/share/metainfo/invalid.muravelt.Muravelt.metainfo.xml" ||
  fail "appstreamcli validate rejects the metadata"
mkdir -p "$work/home" "$work/medium" "$work/source/Letters"
printf 'Dear medium,\r\n' >"$work/source/Letters/a.txt"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R 65534:65534 "$work/home" "$work/medium" "$work/source"
  if ! setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
    echo "skipped: setpriv cannot switch to an unprivileged user here"
    exit 77
  fi
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
else
  chmod a-w "$work/root/usr/bin"
fi
cli() {
  "${as_user[@]}" env -i HOME="$work/home" PATH=/usr/bin:/bin \
    "$work/root/usr/bin/muravelt-cli" "$@"
}
data="$work/home/.local/share/muravelt"

cli drive >/dev/null || true
[ -d "$data" ] || fail "the data folder $data was not created on first use"
printf 'c: fixed /\ne: removable %s\n' "$work/medium" >"$data/drives.conf"
[ "$(id -u)" -ne 0 ] || chown 65534:65534 "$data/drives.conf"

cli drive e: || fail "drive e: failed"
[ "$(od -An -tx1 "$data/muravelt.pm" | tr -d ' \n')" = 02653a0000000000 ] ||
  fail "muravelt.pm in the data folder does not hold e:"
cli list add "$work/source/Letters" || fail "list add failed"
cli backup >"$work/report.txt" || fail "backup failed: $(cat "$work/report.txt")"
cmp "$work/source/Letters/a.txt" "$work/medium/Letters/a.txt" || fail "a.txt not backed up"
grep -q 'a.txt' "$data/Muravelt.log" || fail "the run is not in the data folder's Muravelt.log"
stray=$(ls -A "$work/root/usr/bin" | grep -v -x -e muravelt -e muravelt-cli || true)
[ -z "$stray" ] || fail "files written next to the executables: $stray"
unit="$work/root/usr/lib/systemd/user/muravelt-watch.service"
grep -qx 'ExecStart=/usr/bin/muravelt-cli watch' "$unit" || fail "the user unit does not start the packaged muravelt-cli watch"
echo "package checked: $deb"
