#!/usr/bin/env bash
# The gallery's windows as a desktop shows them: a virtual display of a laptop's size (Xvfb) with a
# window manager (openbox) that frames and places them, and the gallery in one process on it.
#
#     framed-gallery.sh <CorbaltGallery> <folder for the pictures>
set -euo pipefail
gallery=$1
out=$2
for tool in Xvfb openbox; do
  command -v "$tool" >/dev/null || { echo "framed-gallery: $tool is not installed (tools/packages.sh --tests)" >&2; exit 1; }
done
work=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The desktop's bus, which the X11 platform opens, keeps a buffer of its own to the end.
existing=$(printf '%s' "${LSAN_OPTIONS:-}" | sed -n 's/.*suppressions=\([^:]*\).*/\1/p')
{ [ -n "$existing" ] && cat "$existing"; echo "leak:libdbus-1.so"; } >"$work/lsan.supp"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$work/lsan.supp"

# The server picks a free display and writes its number once it takes clients.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1366x768x24 -dpi 96 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
read -r number <"$work/display" || { cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$number"

# The window manager runs the gallery once it manages the screen, and ends with it.
cat >"$work/run" <<RUN
#!/usr/bin/env bash
"$gallery" --framed "$out" >"$work/gallery.out" 2>"$work/gallery.err"
echo \$? >"$work/status"
openbox --exit
RUN
chmod +x "$work/run"
XDG_CONFIG_HOME=$work XDG_CACHE_HOME=$work openbox --sm-disable --startup "$work/run" 2>"$work/openbox.log" || true
cat "$work/gallery.out" 2>/dev/null || true
cat "$work/gallery.err" >&2 2>/dev/null || true
[ -s "$work/status" ] || { echo "framed-gallery: the gallery did not run" >&2; cat "$work/openbox.log" >&2; exit 1; }
exit "$(cat "$work/status")"
