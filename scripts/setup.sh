#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   scripts/setup.sh run    install what is missing, build, start PELVO
#   scripts/setup.sh test   install what is missing, build, run every test headless
#   scripts/setup.sh bench  install what is missing, build the benchmarks too
#   scripts/setup.sh deps   only install what is missing
set -euo pipefail

cd "$(dirname "$0")/.."
mode="${1:-run}"
build_dir="${PELVO_BUILD_DIR:-build}"

packages=(
  build-essential cmake ninja-build pkg-config
  libsqlite3-dev libfmt-dev libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  qt6-base-dev qt6-declarative-dev qt6-declarative-dev-tools qt6-svg-dev qt6-qpa-plugins
  qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtquick-controls
  qml6-module-qtquick-templates qml6-module-qtquick-layouts qml6-module-qtquick-dialogs
  qml6-module-qtqml-workerscript qml6-module-qttest
  qml6-module-qtqml-models qml6-module-qtquick-tooling
  qml6-module-qtqml
  # The file dialog's Qt Quick implementation lists folders with it.
  qml6-module-qt-labs-folderlistmodel
  libqt6svg6 fonts-dejavu-core
  # The port checks run the system curl; their tests make certificates with openssl.
  curl openssl
  # Discovery reads DNS messages with ldns, certificates with OpenSSL and the
  # registrable domain from Debian's public-suffix list through libpsl.
  libldns-dev libssl-dev libpsl-dev publicsuffix
  # The network tests enter a private namespace and set up loopback with ip.
  iproute2
  # Fuzz targets of the readers of outside bytes (-DPELVO_BUILD_FUZZ=ON):
  # clang 16 is the first Debian clang that compiles libstdc++'s std::expected.
  clang-16 libclang-rt-16-dev
  # Links and deb or rpm update packages are opened with xdg-open.
  xdg-utils
  # The kit's accessibility layer builds on Qt Quick's own accessible item (private headers).
  qt6-base-private-dev qt6-declarative-private-dev
  # The end-to-end test: a virtual screen, buses, the accessibility bridge and X input.
  xvfb dbus dbus-x11 at-spi2-core python3 python3-pyatspi xdotool
  # Closing the window cleanly in the start-up test.
  python3-xlib
  # Screenshots of the virtual screen in the walks (import).
  imagemagick
  # The table import reads the zip container of xlsx and ods files and their XML.
  libzip-dev libexpat1-dev
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# The build keeps line tables (-g1) for backtraces; full debug information
# would double what the compiler and linker write. Benchmarks are built only
# by "bench".
configure_and_build() {
  local bench="$1"; shift
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${PELVO_BUILD_TYPE:-RelWithDebInfo}" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DPELVO_BUILD_BENCH="$bench" >/dev/null
  cmake --build "$build_dir" --parallel "$(nproc)" "$@"
}

case "$mode" in
  deps) install_missing ;;
  run)
    install_missing
    configure_and_build OFF --target pelvo
    exec "$build_dir/pelvo"
    ;;
  test)
    install_missing
    configure_and_build OFF
    cd "$build_dir"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 300
    ;;
  bench)
    install_missing
    configure_and_build ON
    ;;
  *) echo "usage: $0 run|test|bench|deps" >&2; exit 2 ;;
esac
