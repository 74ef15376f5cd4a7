#!/usr/bin/env bash
# tools/copy-installation.sh <destination> [--with-book | --server <host[:port]>]
#
# Copies the installation tree that ./run built (build/root/) to <destination> as a tree another
# computer can run: the programs, help pages, Corbalt.ini and QZVSystems.ini as plain files. In
# build/root/ the book's folders and QZVSystems.ini are links into the building account's home,
# which a plain copy would carry as dangling links. The copy holds no book: on a computer that
# shares a server's book, QZVSystems.ini names the server (--server writes it so, in both
# sections); with --with-book the embedded databases and their restore points are copied too (a
# copy of the book, not a shared one).
# It ends with the Debian packages the programs need at run time on the other computer.
set -euo pipefail
cd "$(dirname "$0")/.."
root=build/root

usage() {
  echo "usage: tools/copy-installation.sh <destination> [--with-book | --server <host[:port]>]" >&2
  exit 2
}
[ $# -ge 1 ] || usage
destination=$1
with_book=false
server=
case "${2:-}" in
  "") [ $# -le 1 ] || usage ;;
  --with-book) with_book=true; [ $# -le 2 ] || usage ;;
  --server) [ $# -eq 3 ] && [ -n "$3" ] || usage; server=$3 ;;
  *) usage ;;
esac

if [ ! -x "$root/Corbalt/corbalt" ]; then
  echo "copy-installation: $root/Corbalt/corbalt is missing: build it first with ./run" >&2
  exit 1
fi
if [ -e "$destination" ] && [ -n "$(ls -A "$destination" 2>/dev/null)" ]; then
  echo "copy-installation: $destination exists and is not empty; name a new or empty folder" >&2
  exit 1
fi

mkdir -p "$destination"
# The tree without the book's links, then the links' targets as plain folders and files.
tar -C "$root" --exclude=./Data --exclude=./Corbalt/Data --exclude=./QZVSystems.ini \
  --exclude='./InstallXBdb.lock' -cf - . | tar -C "$destination" -xf -
mkdir -p "$destination/Data" "$destination/Corbalt/Data"
if [ -n "$server" ]; then
  # Both databases on the server, as every computer sharing its book names them.
  printf '[QZV Systems]\nDataPath=%s\n\n[Corbalt]\nDataPath=%s\n' "$server" "$server" > "$destination/QZVSystems.ini"
elif [ -e "$root/QZVSystems.ini" ]; then
  cp -L "$root/QZVSystems.ini" "$destination/QZVSystems.ini"
fi
if $with_book; then
  cp -RL "$root/Data/." "$destination/Data/"
  cp -RL "$root/Corbalt/Data/." "$destination/Corbalt/Data/"
fi
# A link left in the copy would point back into this computer.
if links=$(find "$destination" -type l) && [ -n "$links" ]; then
  echo "copy-installation: links remain in the copy:" >&2
  echo "$links" >&2
  exit 1
fi

# The packages that hold the shared libraries the programs load, and the drivers and fonts they
# load by name.
programs=("$destination/Corbalt/corbalt" "$destination/Corbalt/InstallXBdb" "$destination/Corbalt/SQLLoadCorbalt"
  "$destination/Reports/QZVReporting")
mapfile -t libraries < <(ldd "${programs[@]}" 2>/dev/null | awk '/=> \// { print $3 }' | sort -u)
mapfile -t packages < <(
  for library in "${libraries[@]}"; do
    dpkg -S "$(readlink -f "$library")" 2>/dev/null || dpkg -S "$library" 2>/dev/null || true
  done | cut -d: -f1 | sort -u)
packages+=(libqt6sql6-sqlite libqt6sql6-psql qt6-qpa-plugins postgresql-client fonts-dejavu-core fonts-liberation2)
mapfile -t packages < <(printf '%s\n' "${packages[@]}" | sort -u)
printf '%s\n' "${packages[@]}" > "$destination/packages.txt"

echo "Copied the installation to $destination."
if [ -n "$(sed -n '/DataPath/p' "$destination/QZVSystems.ini" 2>/dev/null | sed 's/^[^=]*=//; s/[[:space:]]//g')" ]; then
  echo "Its QZVSystems.ini names a database server, whose book it shares: give each account that runs it on"
  echo "the other computer its ~/.pgpass line (docs/administration.md, step 3). Run no InstallXBdb --local there:"
  echo "the server's book is created and updated by InstallXBdb --server alone."
elif ! $with_book; then
  echo "It holds no book. To share a server's book, copy again with --server <host[:port]> (or name the server"
  echo "as DataPath in both sections of its QZVSystems.ini) and give each account its ~/.pgpass line; for a book"
  echo "of its own, create one on the other computer with Corbalt/InstallXBdb --local <its folder>."
fi
echo "On the other computer (Debian 12, same architecture), as root:"
echo "  apt-get install --no-install-recommends ${packages[*]}"
echo "(the list is also in $destination/packages.txt), then start <its folder>/Corbalt/corbalt."
