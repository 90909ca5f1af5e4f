#!/usr/bin/env bash
# Takes a screenshot of each tab of the window under Xvfb and a window
# manager, frame included, with a reader installed in a Wine prefix of its
# own (no Wine needed) and a sample library, and writes them to
# docs/screenshots/.
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=docs/screenshots
# A fixed place, so that the paths the pictures show are the same each run.
work=/tmp/shelvix-screenshots
display=:77

rm -rf "$work"
mkdir -p "$work" "$out"
xvfb_pid=
wm_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

gbk() { iconv -f UTF-8 -t GBK; }

# The reader, recorded in the prefix's registry as C:\SSReader.
prefix=$work/wine
local_dir=$prefix/drive_c/SSReader/local
mkdir -p "$prefix/dosdevices" "$local_dir/书目整理" "$local_dir/文学"
ln -s ../drive_c "$prefix/dosdevices/c:"
ln -s / "$prefix/dosdevices/z:"
printf 'WINE REGISTRY Version 2\n\n[Software\\\\SuperStar\\\\SSReader] 1700000000\n"Path"="C:\\\\SSReader"\n' \
  >"$prefix/system.reg"

# Books, and the library "书目整理" the window registers, next to one of the
# reader's own.
books=$work/图书
page() { mkdir -p "$books/$1"; for n in $(seq -w 1 "$2"); do printf x >"$books/$1/000$n.pdg"; done; }
page 红楼梦 120
page 三国演义 240
page 水浒传 100
page 西游记 100
page "史记/史记 卷一" 130
page "史记/史记 卷二" 130
page 唐诗三百首 300
# Backups go into the work folder: the catalog had one book fewer once.
export XDG_DATA_HOME=$work/data
mv "$books/唐诗三百首" "$work/唐诗三百首"
"$build/bin/shelvix-cli" generate --quiet --output "$local_dir/书目整理/bkList.dat" "$books" >/dev/null
mv "$work/唐诗三百首" "$books/唐诗三百首"
"$build/bin/shelvix-cli" generate --quiet --output "$local_dir/书目整理/bkList.dat" "$books" >/dev/null
# What "检查书目…" finds in it: a page missing, an empty one, a book held
# twice (one SS number), and a record whose folder is gone.
rm "$books/水浒传/000050.pdg"
: >"$books/红楼梦/000007.pdg"
for book in 西游记 "史记/史记 卷一"; do printf '书名=%s\r\n页数=100\r\nSS号=10086\r\n' "${book##*/}" | gbk >"$books/$book/bookinfo.dat"; done
mv "$books/唐诗三百首" "$work/唐诗三百首"
printf '文学|\\文学\\||||\r\n书目整理|\\书目整理\\||||\r\n' | gbk >"$local_dir/liblist.dat"
printf '小说||xs.dat||||\r\n诗词||sc.dat||||\r\n' | gbk >"$local_dir/文学/bktree.dat"
printf '书目整理||bklist.dat||||\r\n' | gbk >"$local_dir/书目整理/bktree.dat"

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm_pid=$!
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done

WINEPREFIX=$prefix LANG=zh_CN.UTF-8 "$build/bin/shelvix" >/dev/null 2>&1 &
app_pid=$!
window=$(xdotool search --sync --onlyvisible --name '^Shelvix$' | head -1)
sleep 1

shot() { import -frame -window "$window" "$out/$1.png"; }
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.5; }
next_tab() { xdotool key --window "$window" ctrl+Tab; sleep 0.5; }

xdotool windowfocus "$window" 2>/dev/null || true
click 170 42  # edtBook
xdotool type --delay 20 "$books"
shot 1-catalog
next_tab
click 316 38  # 应用地址
click 60 66   # the first library of the tree
xdotool key --delay 200 Down Right Down  # into the category of "书目整理"
sleep 0.5
shot 2-editor
# The context menu of the category, and its restore dialog.
xdotool key Menu
sleep 0.5
xdotool key Down Down Down Return  # the last item: 恢复备份…
dialog=$(xdotool search --sync --onlyvisible --name '^恢复备份$' | head -1)
sleep 0.5
import -frame -window "$dialog" "$out/6-restore.png"
xdotool key Escape
sleep 0.5
# Its check of the books: the result dialog.
xdotool key Menu
sleep 0.5
xdotool key c
dialog=$(xdotool search --sync --onlyvisible --name '^检查书目$' | head -1)
sleep 0.5
import -frame -window "$dialog" "$out/7-check.png"
xdotool key Escape
sleep 0.5
# The find bar, shown by Ctrl+F, narrowing the rows to the two volumes.
xdotool key --window "$window" ctrl+f
sleep 0.5
xdotool type --delay 50 "130"
sleep 0.5
shot 6-find
xdotool key --window "$window" Escape
sleep 0.5
for name in 3-help 4-history 5-about; do
  next_tab
  shot "$name"
done
echo "Screenshots in $out/"
