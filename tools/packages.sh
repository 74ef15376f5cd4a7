# Sourced by ./run, ./check and ./bench: installs the Debian packages a build needs, when missing.
# The program needs only PostgreSQL's client side (the QtSql driver, and pg_dump / pg_restore for
# the server backup); the server itself is for the tests' and benchmarks' throwaway cluster.
corbalt_packages=(
  g++ cmake ninja-build ccache pkg-config
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql libsqlite3-dev
  libxlsxwriter-dev zlib1g-dev postgresql-client
  fonts-liberation2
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
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq || true
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
