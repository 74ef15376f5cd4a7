# Sourced by ./run, ./check and ./bench: installs the Debian packages a build needs, when missing.
# Screens need a proportional face: with the Liberation faces alone, fontconfig answers
# "sans-serif" with Liberation Mono and every window is drawn in a fixed-pitch face; DejaVu Sans is
# the desktop face Debian's fontconfig prefers. Printed pages use the Liberation faces.
# The program needs only PostgreSQL's client side (the QtSql driver, and pg_dump / pg_restore for
# the server backup); the server itself is for the tests' and benchmarks' throwaway cluster.
corbalt_packages=(
  g++ cmake ninja-build ccache pkg-config
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql libsqlite3-dev
  libxlsxwriter-dev zlib1g-dev postgresql-client
  fonts-dejavu-core fonts-liberation2
)
corbalt_test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  postgresql
  poppler-utils
  unzip
  mold
  xvfb openbox
)

# corbalt_install_packages [--tests]
corbalt_install_packages() {
  local wanted=("${corbalt_packages[@]}")
  [ "${1:-}" = "--tests" ] && wanted+=("${corbalt_test_packages[@]}")
  local missing=()
  local p
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    # Installing packages takes root. Without sudo, say so plainly instead of failing on the
    # missing command, and name what an administrator has to install.
    if ! command -v sudo >/dev/null 2>&1; then
      corbalt_packages_need_root "this account ($(id -un)) is not root and has no sudo" "${missing[@]}"
      return 1
    fi
    sudo="sudo"
  fi
  echo "Installing: ${missing[*]}"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq || true
  if ! $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
    [ -n "$sudo" ] && corbalt_packages_need_root "installing them with sudo failed (above)" "${missing[@]}"
    return 1
  fi
}

# corbalt_packages_need_root <why> <package>...
corbalt_packages_need_root() {
  local why=$1
  shift
  {
    echo "These Debian packages are missing: $*"
    echo "Installing them takes root, and $why."
    echo "Ask an administrator to run, as root:"
    echo "  apt-get install --no-install-recommends $*"
    echo "then run this command again: once they are installed it needs no root."
  } >&2
}
