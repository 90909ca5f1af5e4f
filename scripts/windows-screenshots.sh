#!/usr/bin/env bash
# Takes a screenshot of each tab of shelvix.exe under Wine and Xvfb, with a
# reader and a sample library in a prefix of its own, and writes them to
# docs/screenshots/windows-*.png.
# Usage: scripts/windows-screenshots.sh [BUILD_DIR]   (default: build-win64,
# made by scripts/windows-test.sh; needs imagemagick and xdotool too)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build-win64}")
out=docs/screenshots
work=/tmp/shelvix-windows-screenshots  # fixed: the pictures show its paths
source scripts/wine-desktop.sh

rm -rf "$work"
mkdir -p "$work" "$out"
export WINEPREFIX=$work/prefix WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  stop_wine_and_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
start_xvfb
mkdir -p "$WINEPREFIX"
wineboot -i >/dev/null 2>&1
prepare_gui_prefix

gbk() { iconv -f UTF-8 -t GBK; }
# The reader in C:\SSReader with its own library 文学 and the one the window
# registers, 书目整理, made from a few books.
reader=$WINEPREFIX/drive_c/SSReader
local_dir=$reader/local
books=$WINEPREFIX/drive_c/图书
mkdir -p "$local_dir/书目整理" "$local_dir/文学"
page() { mkdir -p "$books/$1"; for n in $(seq -w 1 "$2"); do printf x >"$books/$1/000$n.pdg"; done; }
page 红楼梦 120
page 三国演义 240
page 水浒传 100
page 西游记 100
# The catalog had one book fewer once: its backup is in the user's data.
wine "$build/bin/shelvix-cli.exe" generate --quiet --output 'C:\SSReader\local\书目整理\bkList.dat' \
  'C:\图书' >/dev/null 2>&1
page 唐诗三百首 300
wine "$build/bin/shelvix-cli.exe" generate --quiet --output 'C:\SSReader\local\书目整理\bkList.dat' \
  'C:\图书' >/dev/null 2>&1
# What "检查书目…" finds in it: a page missing, an empty one, a book held
# twice (one SS number), and a record whose folder is gone.
rm "$books/水浒传/000050.pdg"
: >"$books/红楼梦/000007.pdg"
for book in 西游记 三国演义; do printf '书名=%s\r\n页数=100\r\nSS号=10086\r\n' "$book" | gbk >"$books/$book/bookinfo.dat"; done
mv "$books/唐诗三百首" "$WINEPREFIX/drive_c/唐诗三百首"
printf '文学|\\文学\\||||\r\n书目整理|\\书目整理\\||||\r\n' | gbk >"$local_dir/liblist.dat"
printf '小说||xs.dat||||\r\n诗词||sc.dat||||\r\n' | gbk >"$local_dir/文学/bktree.dat"
printf '书目整理||bklist.dat||||\r\n' | gbk >"$local_dir/书目整理/bktree.dat"
wine reg add 'HKLM\Software\SuperStar\SSReader' /v Path /t REG_SZ /d 'C:\SSReader' /f >/dev/null 2>&1

wine "$build/bin/shelvix.exe" >/dev/null 2>&1 &
window=$(xdotool search --sync --name '^Shelvix$' | head -1)
sleep 2
shot() { import -window "$window" "$out/windows-$1.png"; }
# Window coordinates: Wine draws the frame itself; the pages start below
# the caption and the tabs.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.7; }
tab() { click "$1" 38; }

shot 1-catalog
tab 100
click 321 61  # 应用地址
click 60 100  # 书目整理, the second library
xdotool key Right Down  # its category
sleep 1
shot 2-editor
# The category's context menu, and its restore dialog.
xdotool mousemove --window "$window" 100 116 click 3
sleep 1
xdotool key Down Down Down Return  # the last item: 恢复备份…
dialog=$(xdotool search --sync --name '^恢复备份$' | head -1)
sleep 1
import -window "$dialog" "$out/windows-6-restore.png"
xdotool key Escape
sleep 0.5
# Its check of the books: the result dialog.
xdotool mousemove --window "$window" 100 116 click 3
sleep 1
xdotool key c
dialog=$(xdotool search --sync --name '^检查书目$' | head -1)
sleep 1
import -window "$dialog" "$out/windows-7-check.png"
xdotool key Escape
sleep 0.5
# The find bar, shown by Ctrl+F, narrowing the rows to the two of 100 pages.
xdotool key ctrl+f
sleep 0.7
xdotool type --delay 50 "100"
sleep 0.7
shot 6-find
xdotool key Escape
sleep 0.7
tab 157
shot 3-help
tab 214
shot 4-history
tab 271
shot 5-about
echo "Screenshots in $out/windows-*.png"
