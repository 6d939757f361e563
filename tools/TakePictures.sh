#!/usr/bin/env bash
# Takes the README's pictures of the start window, of the viewer showing
# tone 1 of the demo library, of that library's sound list and of its error
# check, on a private virtual display, so they can be made again on any
# machine after the layout changes.
#
#   tools/TakePictures.sh [BUILD_DIR]
#
# BUILD_DIR (or $TONALYX_BUILD_DIR; default build/ of this tree) holds the built `tonalyx`
# and the demo folder the build fills. The pictures go to docs/ (or
# $PICTURES_DIR). $PICTURES_TIMEOUT bounds each wait, in seconds (default 30).
# $DIALOG_PICTURE, when set, names a file for a picture of the library's file
# dialog as it opens.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
readonly root
build_dir="${1:-${TONALYX_BUILD_DIR:-$root/build}}"
case "$build_dir" in /*) ;; *) build_dir="$PWD/$build_dir" ;; esac
out_dir="${PICTURES_DIR:-$root/docs}"
readonly step_timeout="${PICTURES_TIMEOUT:-30}"

readonly start_size="794x275"
readonly viewer_size="880x607"
readonly list_size="759x446"
# Middle of "Choose SynthWorks library file" (24,103; 169x97) in the start window.
readonly lib_button_x=$((24 + 169 / 2)) lib_button_y=$((103 + 97 / 2))
# In the viewer, whose tone panel starts at 8,8: "Show sound list" (15,436;
# 118x45) and "Check library for errors" (664,376; 129x49). In the list
# window: "Close" (552,368; 161x56).
readonly list_button_x=$((8 + 15 + 118 / 2)) list_button_y=$((8 + 436 + 45 / 2))
readonly check_button_x=$((8 + 664 + 129 / 2)) check_button_y=$((8 + 376 + 49 / 2))
readonly close_button_x=$((552 + 161 / 2)) close_button_y=$((368 + 56 / 2))

# A failed wait leaves a picture of the whole screen behind, which usually
# tells at once what stood in the way (a message box, a dialog left open).
die() {
    local snap="${TMPDIR:-/tmp}/TakePictures-failure.png"
    echo "TakePictures: $*" >&2
    if [ -n "${DISPLAY:-}" ] && [ -n "${xvfb_pid:-}" ] && import -window root "$snap" 2>/dev/null; then
        echo "TakePictures: the screen at that moment is in $snap" >&2
    fi
    exit 1
}

install_missing_packages() {
    local missing=() p
    for p in xvfb xauth xdotool imagemagick; do
        dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null | grep -qx installed || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return
    local sudo=()
    [ "$(id -u)" = 0 ] || sudo=(sudo)
    echo "Installing Debian packages: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

install_missing_packages

[ -x "$build_dir/tonalyx" ] || die "no tonalyx in $build_dir; run 'make build' or pass the build folder"
[ -f "$build_dir/demo/demo.lib" ] || die "no demo/demo.lib in $build_dir; the build writes it"
mkdir -p "$out_dir"

work="$(mktemp -d)"
xvfb_pid="" app_pid=""
cleanup() {
    # Only the two processes this script started, the viewer first so it
    # does not complain about a display that went away under it.
    local pid
    for pid in "$app_pid" "$xvfb_pid"; do
        [ -n "$pid" ] || continue
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A private display with its own cookie, so a desktop or another run on the
# same machine neither sees the pictures nor disturbs them.
start_display() {
    export XAUTHORITY="$work/Xauthority"
    local cookie n
    cookie="$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
    for n in $(seq 99 199); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        : >"$XAUTHORITY"
        xauth -q -f "$XAUTHORITY" add ":$n" . "$cookie"
        Xvfb ":$n" -screen 0 1280x1024x24 -auth "$XAUTHORITY" -nolisten tcp >"$work/xvfb.log" 2>&1 &
        xvfb_pid=$!
        export DISPLAY=":$n"
        local waited=0
        while kill -0 "$xvfb_pid" 2>/dev/null; do
            xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
            sleep 0.1
            waited=$((waited + 1))
            [ "$waited" -lt $((step_timeout * 10)) ] || die "Xvfb on :$n did not answer within ${step_timeout}s: $(cat "$work/xvfb.log")"
        done
        # Lost the race for this number to another server; try the next one.
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=""
    done
    die "no free X display between :99 and :199"
}

visible_windows() {
    local id
    for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        printf '  %s "%s" %s\n' "$id" "$(xdotool getwindowname "$id" 2>/dev/null)" \
            "$(xdotool getwindowgeometry "$id" 2>/dev/null | sed -n 's/.*Geometry: //p')"
    done
}

window_size() {
    xdotool getwindowgeometry "$1" 2>/dev/null | sed -n 's/.*Geometry: //p'
}

# Prints the id of the visible window of the viewer's process whose title
# matches $2 and, when $3 is given, whose size is $3 (WxH).
wait_for_window() {
    local what="$1" title="$2" size="${3:-}" deadline=$((SECONDS + step_timeout)) id
    while [ "$SECONDS" -lt "$deadline" ]; do
        kill -0 "$app_pid" 2>/dev/null || die "tonalyx ended while waiting for $what: $(cat "$work/tonalyx.log")"
        for id in $(xdotool search --all --onlyvisible --pid "$app_pid" --name "$title" 2>/dev/null); do
            if [ -z "$size" ] || [ "$(window_size "$id")" = "$size" ]; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.1
    done
    die "timed out after ${step_timeout}s waiting for $what (title /$title/${size:+, $size}); visible windows:
$(visible_windows)"
}

# Qt paints, and the file dialog fills its list, after the window is mapped,
# so a window counts as ready once two grabs in a row agree.
wait_until_settled() {
    local id="$1" what="$2" deadline=$((SECONDS + step_timeout)) previous="" current
    while [ "$SECONDS" -lt "$deadline" ]; do
        sleep 0.3
        import -window "$id" "$work/grab.ppm" 2>>"$work/import.log" || continue
        current="$(md5sum <"$work/grab.ppm")"
        [ "$current" = "$previous" ] && return 0
        previous="$current"
    done
    die "$what did not settle within ${step_timeout}s: $(cat "$work/import.log" 2>/dev/null)"
}

take_picture() {
    local id="$1" file="$2"
    xdotool mousemove 1279 1023  # no hover highlight in the picture
    wait_until_settled "$id" "the window for ${file##*/}"
    convert "$work/grab.ppm" -strip "$file"
    echo "wrote $file ($(window_size "$id"))"
}

dialog_open() {
    xdotool search --all --onlyvisible --pid "$app_pid" --name '^Open' 2>/dev/null | grep -qx "$1"
}

start_display

# The viewer runs in the demo folder, as `make run` starts it, so the library
# dialog opens on demo.lib.
(cd "$build_dir/demo" && QT_QPA_PLATFORM=xcb exec "$build_dir/tonalyx") >"$work/tonalyx.log" 2>&1 &
app_pid=$!

start_id="$(wait_for_window "the start window" '^Tonalyx$' "$start_size")"
take_picture "$start_id" "$out_dir/start-window.png"

xdotool mousemove --window "$start_id" "$lib_button_x" "$lib_button_y" click 1
dialog_id="$(wait_for_window "the library file dialog" '^Open')"
wait_until_settled "$dialog_id" "the file dialog"
# Not a README picture: for checking how the dialog sizes its columns.
if [ -n "${DIALOG_PICTURE:-}" ]; then
    convert "$work/grab.ppm" -strip "$DIALOG_PICTURE"
    echo "wrote $DIALOG_PICTURE ($(window_size "$dialog_id"))"
fi
# Keys sent while the dialog is still getting ready can get lost, and the name
# completer pops up over the field as the name is typed, so for as long as the
# dialog stays open the name is typed afresh and Return pressed again.
deadline=$((SECONDS + step_timeout))
while dialog_open "$dialog_id"; do
    [ "$SECONDS" -lt "$deadline" ] || die "the file dialog did not take demo.lib within ${step_timeout}s"
    # Without a window manager nobody else hands the dialog the keyboard.
    timeout 5 xdotool windowfocus --sync "$dialog_id" 2>/dev/null || true
    xdotool key ctrl+a
    xdotool type --delay 20 demo.lib
    sleep 0.3
    for _ in 1 2; do
        dialog_open "$dialog_id" || break
        xdotool key Return
        sleep 0.7
    done
done

viewer_id="$(wait_for_window "the viewer" '^Tonalyx$' "$viewer_size")"
take_picture "$viewer_id" "$out_dir/viewer.png"

xdotool mousemove --window "$viewer_id" "$list_button_x" "$list_button_y" click 1
list_id="$(wait_for_window "the sound list" '^Sound list$' "$list_size")"
take_picture "$list_id" "$out_dir/sound-list.png"
# Out of the way: a grab takes whatever lies on top of the window.
xdotool mousemove --window "$list_id" "$close_button_x" "$close_button_y" click 1

xdotool mousemove --window "$viewer_id" "$check_button_x" "$check_button_y" click 1
# The summary box has the program's title too, and neither the viewer's size
# nor the start window's.
deadline=$((SECONDS + step_timeout))
while :; do
    [ "$SECONDS" -lt "$deadline" ] || die "no summary after the error check within ${step_timeout}s"
    box_id=""
    for id in $(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Tonalyx$' 2>/dev/null); do
        size="$(window_size "$id")"
        [ "$size" != "$viewer_size" ] && [ "$size" != "$start_size" ] && box_id="$id"
    done
    [ -n "$box_id" ] && break
    sleep 0.1
done
wait_until_settled "$box_id" "the summary box"
timeout 5 xdotool windowfocus --sync "$box_id" 2>/dev/null || true
xdotool key Return
take_picture "$viewer_id" "$out_dir/error-check.png"

echo "done in ${SECONDS}s"
