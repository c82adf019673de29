#!/usr/bin/env bash
# Installs what building and testing Quorel needs on Debian 12. Idempotent and quick when
# everything is present.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"

packages=(
  build-essential cmake ninja-build ccache pkg-config clang-format
  # The sanitizer build and the fuzz targets: clang with libFuzzer and its sanitizer runtimes
  # (only recommended by clang, so a minimal system lacks them).
  clang libfuzzer-14-dev libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-websockets-dev qt6-httpserver-dev qt6-svg-dev qt6-tools-dev
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qtqml-workerscript qml6-module-qtquick-templates
  qt6-shadertools-dev qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtquick-dialogs
  # The file dialogs' own form where the desktop offers none (save dialog, picture picker),
  # in Persian through Qt's own translations.
  qml6-module-qt-labs-folderlistmodel qt6-translations-l10n
  qcoro-qt6-dev qtkeychain-qt6-dev libsqlite3-dev sqlite3 libssl-dev
  xvfb xauth dbus dbus-x11 gnome-keyring libsecret-tools desktop-file-utils xdg-utils
  fonts-dejavu-core fonts-jetbrains-mono fonts-noto-color-emoji unicode-data unicode-cldr-core python3-fonttools libicu-dev libarchive-dev
  # Audio: Qt Multimedia over GStreamer (Opus/Ogg in base, MP4 in good, AAC through libav,
  # the camera's videos as H.264 through x264 in ugly with AAC sound through voaacenc in bad,
  # the encoder Qt's recorder picks), Qt TextToSpeech through
  # speech-dispatcher with espeak-ng's Persian and English voices, the GStreamer tools the tests
  # make their files with, and PulseAudio for a test sound server.
  qt6-multimedia-dev qml6-module-qtmultimedia qt6-speech-dev qt6-speech-speechd-plugin
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav gstreamer1.0-pulseaudio
  gstreamer1.0-plugins-ugly gstreamer1.0-plugins-bad
  gstreamer1.0-tools speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
  pulseaudio pulseaudio-utils
  # Video facts, first frames and compression of videos before they are sent.
  ffmpeg
  # Photos before they are sent: HEIC/HEIF decoding, WebP decoding and the EXIF orientation
  # of WebP photos.
  libheif-dev libexiv2-dev qt6-image-formats-plugins
  # The PDF viewer: Qt Pdf reads and draws the documents (the pages are views of our own).
  qt6-pdf-dev
  # The device's position for the location sheet: Qt Positioning and its plugins.
  qt6-positioning-dev libqt6positioning6-plugins
  # Web content inside the application (calls, the phone, mini apps, web sign-in pages): Qt
  # WebEngine for Qt Quick and Qt WebChannel between its pages and the application.
  qt6-webengine-dev qml6-module-qtwebengine qt6-webchannel-dev qml6-module-qtwebchannel
  # The desk phone: esbuild bundles its SIP library into the media page; the tests and the
  # demo register with kamailio, a SIP registrar over WebSocket.
  esbuild kamailio kamailio-websocket-modules
  # QR codes drawn by the kit, and their reader in the tests that check what was drawn.
  libqrencode-dev libzbar-dev
  # The screen lock's fingerprint unlock: fprintd on the system bus; the tests run it on a bus
  # of their own over libfprint's virtual reader, with python3-dbusmock playing polkit.
  fprintd python3-dbusmock
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# npm ships with the machine's Node.js; Debian's own npm is only a fallback.
if ! command -v npm >/dev/null 2>&1; then
  ${sudo_cmd:-} apt-get install -y -qq --no-install-recommends npm >/dev/null || true
fi

# Fonts come from the npm registry at build time; they are never committed. Every npm call is
# bounded: a machine whose npm cannot reach its registry falls back to system fonts within
# seconds instead of waiting on npm's retries.
fontdir="$here/third_party/fonts"
font_packages=(vazirmatn@33 @fontsource/jetbrains-mono@5 material-icons@1)
if [ "$(cat "$fontdir/.done" 2>/dev/null)" != "${font_packages[*]}" ]; then
  echo "install-deps: fetching fonts"
  mkdir -p "$fontdir"
  npm_opts=(--fetch-timeout=20000 --fetch-retries=1 --no-audit --no-fund --silent)
  if command -v npm >/dev/null 2>&1 && timeout 20 npm ping "${npm_opts[@]}" >/dev/null 2>&1 &&
    ( cd "$fontdir" && timeout 180 npm install "${npm_opts[@]}" --prefix . "${font_packages[@]}" >/dev/null 2>&1 ); then
    echo "${font_packages[*]}" >"$fontdir/.done"
  else
    echo "install-deps: fonts unavailable, using system fonts"
  fi
fi

# The call library and the SIP library of the media page come from the npm registry as the fonts do, at the
# versions third_party/livekit/package-lock.json pins; npm ci checks every package against the
# lock's integrity hashes and runs no install scripts. The build checks the bundle it takes
# against third_party/livekit/bundle.sha256 once more.
calldir="$here/third_party/livekit"
calllock="$(sha256sum "$calldir/package-lock.json" | cut -d' ' -f1)"
if [ "$(cat "$calldir/node_modules/.done" 2>/dev/null)" != "$calllock" ]; then
  echo "install-deps: fetching the call library"
  npm_opts=(--fetch-timeout=20000 --fetch-retries=1 --no-audit --no-fund --silent --ignore-scripts)
  if command -v npm >/dev/null 2>&1 &&
    ( cd "$calldir" && timeout 180 npm ci "${npm_opts[@]}" >/dev/null 2>&1 ); then
    echo "$calllock" >"$calldir/node_modules/.done"
  else
    echo "install-deps: the call library is unavailable: calls cannot connect in this build"
  fi
fi
