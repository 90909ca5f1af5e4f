#!/usr/bin/env bash
# Makes a small collection of books under build/sample and catalogs it with
# the command line, printing the catalog it wrote.
set -euo pipefail
build=${1:-build}
root="$build/sample/books"
rm -rf "$build/sample"
page() { mkdir -p "$root/$1"; for n in $(seq -w 1 "$2"); do : > "$root/$1/00000$n.pdg"; done; }
page "史记" 3
page "历史/资治通鉴" 2
page "历史/宋史/卷一" 4
page "Science/Cosmos" 5
mkdir -p "$root/Empty folder"
"$build/bin/shelvix-cli" generate --bookinfo --catalog-in-book-dir "$root"
echo "--- $root/bkList.dat (code page 936, shown as UTF-8):"
iconv -f GBK -t UTF-8 "$root/bkList.dat" 2>/dev/null || cat "$root/bkList.dat"
