# Sourced by scripts/play and scripts/test: installs what the build, the game
# and the tests need from Debian, only when something is missing.
packages=(cmake g++ make pkg-config liballegro4-dev libgtest-dev libgmock-dev libbenchmark-dev
          xvfb xauth xdotool x11-utils imagemagick freepats locales alsa-utils
          clang libclang-rt-14-dev)

ensure_packages() {
  local missing=()
  for p in "${packages[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {  # build-dir [cmake args...]
  local dir=$1; shift
  cmake -S "$root" -B "$root/$dir" "$@" >/dev/null
  cmake --build "$root/$dir" -j "$(nproc)"
}
