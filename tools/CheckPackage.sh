#!/usr/bin/env bash
# Checks the Debian package as a user meets it: first its control data, file
# list, desktop entry and manual pages, then a real `apt-get install` into a
# scratch Debian 12 made by debootstrap, where the tool, its manual page and
# the desktop entry's command must work.
#
#   tools/CheckPackage.sh [BUILD_DIR | PACKAGE.deb]      (default: build)
#
# Needs root for the scratch system (it re-runs itself through sudo). The
# Debian tools it needs come from Debian's archive. The scratch base system is
# kept in BUILD_DIR/package-root-base so that a second run skips debootstrap;
# every run installs into a fresh copy of it. TONALYX_DEBIAN_MIRROR chooses the
# archive (default http://deb.debian.org/debian).
set -euo pipefail

target=${1:-build}
if [[ -d $target ]]; then
  debs=("$target"/tonalyx_*.deb)
  [[ -e ${debs[0]} ]] || { echo "CheckPackage: no tonalyx_*.deb in $target (run make package)" >&2; exit 1; }
  deb=${debs[-1]}
  work_dir=$target
else
  deb=$target
  work_dir=$(dirname "$deb")
fi
deb=$(realpath "$deb")
work_dir=$(realpath "$work_dir")

if [[ $(id -u) != 0 ]]; then
  exec sudo --preserve-env=TONALYX_DEBIAN_MIRROR "$0" "$deb"
fi

mirror=${TONALYX_DEBIAN_MIRROR:-http://deb.debian.org/debian}
step() { printf '\n== %s\n' "$*"; }
fail() { echo "CheckPackage: FAILED: $*" >&2; exit 1; }

needed=()
for tool in debootstrap:debootstrap desktop-file-validate:desktop-file-utils man:man-db dpkg-deb:dpkg; do
  command -v "${tool%%:*}" > /dev/null || needed+=("${tool#*:}")
done
if ((${#needed[@]})); then
  step "Installing ${needed[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${needed[@]}"
fi

version=$(dpkg-deb -f "$deb" Version)
echo "Package: $deb (version $version)"

# ---- what the package says and holds ----
step "Control file"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
depended=$(tr ',' '\n' <<< "$depends" | sed 's/^ *//; s/ .*//')
for want in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 fonts-dejavu-core fonts-liberation2 fonts-wine; do
  grep -qx -- "$want" <<< "$depended" || fail "Depends lacks $want"
done
for field in Maintainer Section Description; do
  [[ -n $(dpkg-deb -f "$deb" "$field") ]] || fail "the control file has no $field"
done

step "File list"
files=$(dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|')
for want in /usr/bin/tonalyx /usr/bin/tonalyx-cli /usr/share/applications/tonalyx.desktop \
            /usr/share/man/man1/tonalyx-cli.1.gz /usr/share/man/man1/tonalyx.1.gz \
            /usr/share/icons/hicolor/scalable/apps/tonalyx.svg /usr/share/mime/packages/tonalyx.xml; do
  grep -qx -- "$want" <<< "$files" || fail "the package lacks $want"
done
echo "all expected files are there"

unpacked=$(mktemp -d)
root=""
viewer_pid=""
cleanup() {
  if [[ -n $viewer_pid ]]; then kill "$viewer_pid" 2> /dev/null || true; fi
  if [[ -n $root ]]; then
    mountpoint -q "$root/proc" && umount "$root/proc"
    # Only ever remove the copy once nothing is mounted in it.
    mountpoint -q "$root/proc" || rm -rf --one-file-system "$root"
  fi
  rm -rf "$unpacked"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
dpkg-deb -x "$deb" "$unpacked"

step "Desktop entry"
desktop-file-validate "$unpacked/usr/share/applications/tonalyx.desktop"
echo "desktop-file-validate: no complaints"

step "Manual pages"
for page in tonalyx-cli tonalyx; do
  warnings=$(man --warnings -l "$unpacked/usr/share/man/man1/$page.1.gz" 2>&1 > /dev/null)
  [[ -z $warnings ]] || fail "man reports for $page.1: $warnings"
done
echo "both pages render without warnings"

# ---- a scratch Debian 12 that has never seen the build ----
base="$work_dir/package-root-base"
if [[ ! -e $base/.complete ]]; then
  step "debootstrap bookworm into $base"
  rm -rf --one-file-system "$base"
  debootstrap --variant=minbase bookworm "$base" "$mirror" > "$work_dir/package-root-debootstrap.log" 2>&1 ||
    { tail -20 "$work_dir/package-root-debootstrap.log" >&2; fail "debootstrap"; }
  touch "$base/.complete"
fi
root="$work_dir/package-root"
rm -rf --one-file-system "$root"
cp -a "$base" "$root"
# Package scripts may look at /proc; a container that may not mount goes without.
mount -t proc proc "$root/proc" 2> /dev/null || echo "(the scratch system runs without /proc)"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2> /dev/null || true
cp "$deb" "$root/tmp/"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

step "apt-get install ./$(basename "$deb") in the scratch system"
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  "/tmp/$(basename "$deb")" man-db > "$work_dir/package-root-install.log" 2>&1 ||
  { tail -30 "$work_dir/package-root-install.log" >&2; fail "apt-get install"; }
in_root dpkg -s tonalyx | grep -q '^Status: install ok installed' || fail "tonalyx is not installed"
echo "installed"

step "tonalyx-cli"
got=$(in_root tonalyx-cli --version)
[[ $got == "tonalyx-cli Version $version" ]] || fail "tonalyx-cli --version says '$got', the package is $version"
echo "$got"
in_root sh -c 'head -c 16384 /dev/zero > /tmp/empty.d10'
in_root tonalyx-cli sounds /tmp/empty.d10 | head -1 | grep -q 'empty.d10 sound list' || fail "tonalyx-cli sounds"
echo "tonalyx-cli sounds reads a bank"

step "man tonalyx-cli"
page=$(in_root env MANWIDTH=80 man tonalyx-cli 2> /dev/null) || fail "man tonalyx-cli"
# man justifies its lines with extra blanks, so runs of blanks count as one.
flat=$(tr -s ' ' <<< "$page")
for part in NAME SYNOPSIS "EXIT STATUS" "tonalyx-cli Version $version"; do
  grep -q "$part" <<< "$flat" || fail "man tonalyx-cli shows no '$part'"
done
echo "the page opens: $(grep -c '' <<< "$page") lines"

step "The desktop entry's command, headless"
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/tonalyx.desktop")
# The one field code is %f, the file a file manager opens with Tonalyx; it
# stands for the bank made above, so the viewer starts straight on it.
[[ -n $exec_line && ${exec_line//%f/} != *%* && $exec_line != *[\"\'\\]* ]] || fail "unexpected Exec line '$exec_line'"
exec_line=${exec_line//%f//tmp/empty.d10}
# Without other field codes or quoting, the Exec line splits into words at blanks.
read -r -a exec_words <<< "$exec_line"
# chroot and env exec the program, so $! is the viewer itself.
in_root install -d -m 700 /tmp/runtime
chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen \
  XDG_RUNTIME_DIR=/tmp/runtime "${exec_words[@]}" > "$work_dir/package-root-viewer.log" 2>&1 &
viewer_pid=$!
sleep 5
kill -0 "$viewer_pid" 2> /dev/null || { cat "$work_dir/package-root-viewer.log" >&2; fail "$exec_line ended early"; }
kill "$viewer_pid"
wait "$viewer_pid" 2> /dev/null || true
viewer_pid=""
echo "$exec_line was still running after 5 seconds"

step "The package installs and runs on a fresh Debian 12"
