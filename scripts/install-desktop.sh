#!/usr/bin/env bash
# Installs the built program for the current user (or under PREFIX): the program and its
# library, the desktop entry and the icon, and makes Quorel the handler of quorel: links.
#
#   scripts/install-desktop.sh [--uninstall] <build dir> <prefix>
set -euo pipefail

uninstall=0
if [ "${1:-}" = "--uninstall" ]; then
  uninstall=1
  shift
fi
build="${1:-build}"
prefix="${2:-$HOME/.local}"
desktop_id="app.quorel.Quorel"
apps="$prefix/share/applications"

if [ "$uninstall" -eq 1 ]; then
  if [ -f "$build/install_manifest.txt" ]; then
    while IFS= read -r file; do
      rm -f "$file"
    done < "$build/install_manifest.txt"
  fi
  rm -f "$apps/$desktop_id.desktop"
  command -v update-desktop-database >/dev/null 2>&1 && update-desktop-database -q "$apps" || true
  echo "install-desktop: removed Quorel from $prefix"
  exit 0
fi

cmake --install "$build" --prefix "$prefix"

if command -v update-desktop-database >/dev/null 2>&1; then
  update-desktop-database -q "$apps" || true
fi
if command -v gtk-update-icon-cache >/dev/null 2>&1; then
  gtk-update-icon-cache -q -t "$prefix/share/icons/hicolor" || true
fi
if command -v xdg-mime >/dev/null 2>&1; then
  # xdg-mime looks entries up on XDG_DATA_DIRS; a prefix outside them is named here.
  XDG_DATA_DIRS="$prefix/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}" \
    xdg-mime default "$desktop_id.desktop" x-scheme-handler/quorel
  echo "install-desktop: quorel: links open $(xdg-mime query default x-scheme-handler/quorel)"
else
  echo "install-desktop: xdg-mime is missing; quorel: links are not registered"
fi
echo "install-desktop: installed Quorel under $prefix"
