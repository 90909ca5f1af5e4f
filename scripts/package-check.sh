#!/usr/bin/env bash
# Tries out the packages scripts/package.sh wrote into dist/, as a user gets
# them:
#   scripts/package-check.sh [deb|windows|all]   (default: all)
# deb: size, lintian, the desktop entry and AppStream data validated; then
# installed with apt-get, run, and purged, leaving nothing behind.
# windows: sizes and contents of the zips; the setup program installed
# silently into a 64-bit and a 32-bit Wine prefix, the installed program run,
# and uninstalled silently, leaving no file and no uninstall key.
# Runs as root on a machine where scripts/package.sh ran (its packages are
# installed) and needs the locale zh_CN.UTF-8 for Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
what=${1:-all}
case $what in deb | windows | all) ;; *) echo "usage: $0 [deb|windows|all]" >&2; exit 64 ;; esac
export DEBIAN_FRONTEND=noninteractive
apt_get() { apt-get -o DPkg::Lock::Timeout=600 "$@"; }

. scripts/side-by-side.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch" "$side_by_side_logs"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }
only() { [ $# = 1 ] && [ -e "$1" ] || fail "expected one file, found: $*"; echo "$1"; }
below() { # FILE LIMIT-BYTES
  local size
  size=$(stat -c %s "$1")
  [ "$size" -lt "$2" ] || fail "$1 is $size bytes, more than $2"
  echo "$1: $size bytes"
}

# A tree of two books, and the check of the catalog a generate run wrote of
# it (code page 936, CR LF, one record per book with its page count).
make_books() {
  mkdir -p "$1/书/史记" "$1/书/Cosmos"
  : >"$1/书/史记/000001.pdg"
  : >"$1/书/史记/000002.pdg"
  : >"$1/书/Cosmos/000001.pdg"
}
check_catalog() {
  python3 - "$1" <<'PY'
import sys
text = open(sys.argv[1], "rb").read().decode("gbk")
records = [line.split("|") for line in text.split("\r\n") if line]
pages = {r[0]: r[2] for r in records if r[1].endswith("\\书\\" + r[0])}
if pages != {"史记": "2", "Cosmos": "1"}:
    sys.exit(f"unexpected catalog: {text!r}")
PY
}

# The installed window on an X server of its own, where fontconfig knows
# only the fonts of the package the .deb depends on for Chinese, as on a
# machine with no other font: it must draw with that font (its file is
# mapped into the program once text is drawn), show the bookshelf icon, and
# have the class its desktop entry names as StartupWMClass.
check_window() { # DEB
  local depends package display xvfb pid window="" font="" class problem=""
  depends=$(dpkg-deb -f "$1" Depends)
  [[ $depends == *"fonts-wqy-microhei | fonts-noto-cjk"* ]] || fail "no Chinese font in Depends: $depends"
  : >"$scratch/font-files"
  for package in fonts-wqy-microhei fonts-noto-cjk; do
    if dpkg -s "$package" >/dev/null 2>&1; then
      dpkg -L "$package" | grep -E '\.(ttf|ttc|otf)$' >>"$scratch/font-files" || true
    fi
  done
  [ -s "$scratch/font-files" ] || fail "the package's Chinese font is not installed"
  {
    echo '<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd"><fontconfig>'
    sed 's|/[^/]*$||' "$scratch/font-files" | sort -u | sed 's|.*|<dir>&</dir>|'
    echo "<cachedir>$scratch/fontconfig</cachedir></fontconfig>"
  } >"$scratch/fonts.conf"

  # Xvfb takes a free display itself and names it on descriptor 3.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
  display=:$(cat "$scratch/display")
  mkdir -p "$scratch/home"
  env -i PATH="$PATH" HOME="$scratch/home" DISPLAY="$display" QT_QPA_PLATFORM=xcb \
    FONTCONFIG_FILE="$scratch/fonts.conf" shelvix >"$scratch/window.log" 2>&1 &
  pid=$!
  for _ in $(seq 100); do
    window=$(xwininfo -display "$display" -root -tree 2>/dev/null | awk '/\("shelvix" "Shelvix"\)/ {print $1}')
    [ -n "$window" ] && break
    sleep 0.1
  done
  if [ -z "$window" ]; then
    problem="the window did not open: $(cat "$scratch/window.log")"
  else
    for _ in $(seq 100); do
      font=$(grep -oFf "$scratch/font-files" "/proc/$pid/maps" | head -1) && break
      sleep 0.1
    done
    [ -n "$font" ] || problem="the window drew with none of $(tr '\n' ' ' <"$scratch/font-files")"
    class=$(xprop -display "$display" -id "$window" WM_CLASS | sed -n 's/.*, "\(.*\)"$/\1/p')
    [ "$class" = "$(sed -n 's/^StartupWMClass=//p' "$scratch"/deb/usr/share/applications/*.desktop)" ] ||
      problem="$problem; the window's class $class is not the desktop entry's StartupWMClass"
    xprop -display "$display" -id "$window" _NET_WM_ICON | grep -q "Icon (" ||
      problem="$problem; the window has no icon"
  fi
  kill "$pid" "$xvfb" 2>/dev/null || true
  wait "$pid" "$xvfb" 2>/dev/null || true
  [ -z "$problem" ] || fail "$problem"
  echo "the window: drawn with $font, class $class, with its icon"
}

check_deb() {
  local deb version
  deb=$(only dist/shelvix_*_"$(dpkg --print-architecture)".deb)
  version=$(dpkg-deb -f "$deb" Version)
  below "$deb" $((1024 * 1024))
  # Accepted, at info level: binary-has-unneeded-section .comment (the
  # compiler's version string; dh_strip would drop it, CPack's strip keeps
  # it).
  lintian --fail-on error,warning "$deb"
  dpkg-deb -x "$deb" "$scratch/deb"
  desktop-file-validate "$scratch"/deb/usr/share/applications/*.desktop
  appstreamcli validate --no-net "$scratch"/deb/usr/share/metainfo/*.metainfo.xml

  # An earlier install would hide what the purge leaves.
  if dpkg -s shelvix >/dev/null 2>&1; then apt_get purge -y shelvix >/dev/null; fi
  # What of the package's paths was there before, so that the purge can be
  # seen to leave exactly that.
  dpkg-deb -c "$deb" | awk '{print substr($6, 2)}' | sed 's|/$||' >"$scratch/paths"
  while read -r path; do [ ! -e "$path" ] || echo "$path"; done <"$scratch/paths" >"$scratch/before"

  apt_get install -y --no-install-recommends "./$deb" >/dev/null
  dpkg -L shelvix >"$scratch/installed"
  [ "$(shelvix-cli --version)" = "shelvix-cli $version" ] || fail "shelvix-cli --version"
  # Without a display: the window's options open no window.
  [ "$(env -u DISPLAY -u WAYLAND_DISPLAY shelvix --version)" = "shelvix $version" ] || fail "shelvix --version"
  env -u DISPLAY -u WAYLAND_DISPLAY shelvix --help | grep -q "^Usage: shelvix " || fail "shelvix --help"
  check_window "$deb"
  ! ldd /usr/bin/shelvix /usr/bin/shelvix-cli | grep "not found" || fail "libraries missing"
  make_books "$scratch/tree"
  shelvix-cli generate --quiet --output "$scratch/bkList.dat" "$scratch/tree/书" >/dev/null
  check_catalog "$scratch/bkList.dat"
  [ "$(man -w shelvix-cli)" = /usr/share/man/man1/shelvix-cli.1.gz ] || fail "man -w shelvix-cli"
  man -w shelvix >/dev/null
  [ "$(bash -c 'source /usr/share/bash-completion/bash_completion
                 _completion_loader shelvix-cli
                 COMP_WORDS=(shelvix-cli gen); COMP_CWORD=1
                 COMP_LINE="shelvix-cli gen"; COMP_POINT=${#COMP_LINE}
                 _shelvix_cli; echo "${COMPREPLY[*]}"')" = generate ] || fail "bash completion"
  echo "installed and ran: $(wc -l <"$scratch/installed") paths"

  apt_get purge -y shelvix >/dev/null
  ! dpkg -s shelvix >/dev/null 2>&1 || fail "shelvix still installed"
  # Judged by the package's own paths: a folder that another package owns
  # (hicolor-icon-theme's icon folders, installed as a dependency and kept
  # by the purge) is not left behind by this one.
  while read -r path; do
    [ "$path" != /. ] && [ -e "$path" ] || continue
    grep -qxF "$path" "$scratch/before" && continue
    [ -d "$path" ] && dpkg -S "$path" >/dev/null 2>&1 && continue
    echo "$path"
  done <"$scratch/installed" >"$scratch/left"
  [ ! -s "$scratch/left" ] || { cat "$scratch/left"; fail "the purge left the paths above behind"; }
  echo "purged: nothing left behind"
}

# The machine type in a PE header: 8664 for x86-64, 14c for i386.
pe_machine() {
  python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(4096); o=struct.unpack_from("<I",d,0x3c)[0]; print("%x" % struct.unpack_from("<H",d,o+4)[0])' "$1"
}

check_zip() { # ZIP MACHINE
  local name folder
  name=$(basename "$1" .zip)
  folder=$scratch/zip/$name
  unzip -q "$1" -d "$scratch/zip"
  for file in shelvix-cli.exe README.txt LICENSE.txt NOTICE.txt; do
    [ -f "$folder/$file" ] || fail "$1 lacks $file"
  done
  [ "$(pe_machine "$folder/shelvix-cli.exe")" = "$2" ] || fail "$1: shelvix-cli.exe is not for machine $2"
  for file in README.txt LICENSE.txt NOTICE.txt; do
    python3 -c 'import sys; t=open(sys.argv[1],"rb").read(); sys.exit(t.count(b"\n") != t.count(b"\r\n") or not t.count(b"\n"))' \
      "$folder/$file" || fail "$1: $file has other line ends than CR LF"
  done
  echo "$1: $(cd "$folder" && echo *)"
}

# Installs, runs and uninstalls the setup program in a fresh Wine prefix of
# the architecture given.
check_setup() { # SETUP VERSION win64|win32 MACHINE
  local setup=$1 version=$2 arch=$3 machine=$4
  export WINEPREFIX=$scratch/wine-$arch WINEARCH=$arch WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
  export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer dialogs
  local drive=$WINEPREFIX/drive_c log=$scratch/wine-$arch.log
  local dir=$drive/Program\ Files/Shelvix key='[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Shelvix]'
  local shortcut=$drive/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Shelvix.lnk
  # Output goes to files: Wine's background processes keep a pipe open.
  wineboot -i >"$log" 2>&1
  wine "$setup" /S >>"$log" 2>&1
  wineserver -w  # also writes the registry to disk
  for file in shelvix-cli.exe README.txt LICENSE.txt NOTICE.txt uninstall.exe; do
    [ -f "$dir/$file" ] || fail "$arch: the setup did not install $file"
  done
  [ "$(pe_machine "$dir/shelvix-cli.exe")" = "$machine" ] || fail "$arch: installed the wrong architecture"
  if [ -f "$dir/shelvix.exe" ]; then [ -f "$shortcut" ] || fail "$arch: no Start-menu shortcut"; fi
  python3 - "$WINEPREFIX/system.reg" "$key" "$version" <<'PY' || fail "$arch: uninstall key"
import sys
reg, key, version = sys.argv[1:]
text = open(reg, encoding="utf-8", errors="replace").read()
start = text.find(key + " ")
if start < 0:
    sys.exit(f"no {key} in {reg}")
entry = text[start:text.find("\n\n", start)]
for value in ('"DisplayName"="Shelvix"', f'"DisplayVersion"="{version}"',
              '"Publisher"="The Shelvix developers"', '"UninstallString"=',
              '"EstimatedSize"=dword:'):
    if value not in entry:
        sys.exit(f"{value} missing in {entry}")
PY

  wine "C:\\Program Files\\Shelvix\\shelvix-cli.exe" --version >"$scratch/version" 2>>"$log"
  [ "$(tr -d '\r' <"$scratch/version")" = "shelvix-cli $version" ] || fail "$arch: --version"
  # The usage speaks of Windows, and README.txt tells each of its commands.
  wine "C:\\Program Files\\Shelvix\\shelvix-cli.exe" --help >"$scratch/help-$arch" 2>>"$log"
  ! grep -q 'WINEPREFIX\|~/\.wine' "$scratch/help-$arch" || fail "$arch: --help speaks of Wine"
  local command
  for command in $(sed -n 's/^\(Usage:\)\? *shelvix-cli \([a-z-]*\).*/\2/p' "$scratch/help-$arch") --allow-shrink; do
    grep -q -- "$command" "$dir/README.txt" || fail "$arch: README.txt does not tell $command"
  done
  make_books "$scratch/tree-$arch"
  wine "C:\\Program Files\\Shelvix\\shelvix-cli.exe" generate --quiet \
    --output "$(winepath -w "$scratch/bkList-$arch.dat")" "$(winepath -w "$scratch/tree-$arch/书")" \
    >>"$log" 2>&1 || { cat "$log"; fail "$arch: generate"; }
  check_catalog "$scratch/bkList-$arch.dat"
  # The default place: beside the program, which Wine lets the prefix's
  # owner write; the uninstall moves that catalog into the backups.
  wine "C:\\Program Files\\Shelvix\\shelvix-cli.exe" generate --quiet \
    "$(winepath -w "$scratch/tree-$arch/书")" >>"$log" 2>&1 || { cat "$log"; fail "$arch: generate"; }
  check_catalog "$dir/bkList.dat"
  echo "$setup: installed and ran in a $arch prefix"

  cp "$dir/bkList.dat" "$scratch/beside-$arch.dat"
  wine "C:\\Program Files\\Shelvix\\uninstall.exe" /S >>"$log" 2>&1
  wineserver -w
  local backups
  backups=$(find "$drive/users" -path '*/Shelvix/backups/*' -name '*_bkList.dat')
  [ -n "$backups" ] && cmp -s "$backups" "$scratch/beside-$arch.dat" ||
    fail "$arch: the uninstall kept no backup of the catalog beside the program (${backups:-none})"
  [ ! -e "$dir" ] || fail "$arch: the uninstall left $(cd "$dir" && echo *)"
  [ ! -e "$shortcut" ] || fail "$arch: the uninstall left the shortcut"
  ! grep -qF "$key" "$WINEPREFIX/system.reg" || fail "$arch: the uninstall left the uninstall key"
  echo "$setup: uninstalled, nothing left behind"
}

# Both setup runs go side by side with the Debian checks: most of their
# time is Wine making its prefixes.
check_windows() {
  local setup version
  setup=$(only dist/shelvix-*-setup.exe)
  version=$(basename "$setup" -setup.exe)
  version=${version#shelvix-}
  below "$setup" $((4 * 1024 * 1024))
  check_zip "$(only "dist/shelvix-$version-win64.zip")" 8664
  check_zip "$(only "dist/shelvix-$version-win32.zip")" 14c
  side_by_side setup-win64 check_setup "$PWD/$setup" "$version" win64 8664
  side_by_side setup-win32 check_setup "$PWD/$setup" "$version" win32 14c
}

[ "$what" = deb ] || check_windows
[ "$what" = windows ] || side_by_side deb check_deb
side_by_side_wait
