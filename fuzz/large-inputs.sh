#!/usr/bin/env bash
# Peak memory of `vorka-srt-cli check` on large generated files, as /usr/bin/time -v measures it:
#   fuzz/large-inputs.sh [BIN_DIR]      (BIN_DIR holds vorka-srt-cli and make_srt; default build/bin)
# Files: 1,000,000 subtitles (make_srt), and one 50 MB line of ASCII, of windows-1250 text and of
# characters that take three bytes in UTF-8. Prints size, peak and their ratio for each.
set -euo pipefail
bin="$(cd "${1:-$(dirname "$0")/../build/bin}" && pwd)"
for tool in "$bin/vorka-srt-cli" "$bin/make_srt" /usr/bin/time python3; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

"$bin/make_srt" 1000000 million.srt
python3 - <<'PY'
import random
random.seed(7)
size = 50 * 1000 * 1000
def line(name, pieces):
    out = bytearray()
    while len(out) < size:
        out += random.choice(pieces) + b" "
    open(name, "wb").write(bytes(out[:size]))
line("line-ascii.srt", [b"the", b"subtitle", b"line", b"goes", b"on", b"and", b"never", b"ends", b"-->", b"00:00:01,000"])
line("line-cp1250.srt", [b"P\xf8\xedli\x9a", b"\x9elu\x9dou\xe8k\xfd", b"k\xf9\xf2", b"\xfap\xecl", b"\xef\xe1belsk\xe9", b"\xf3dy", b"a", b"lese"])
open("line-3byte.srt", "wb").write(b"\x80\x84\x85\x86\x87\x89\x8b\x91\x92\x93\x94\x95\x96\x97\x99\x9b" * (size // 16))
PY

printf '%-18s %12s %12s %7s %9s\n' file bytes peak-bytes ratio seconds
for file in million.srt line-ascii.srt line-cp1250.srt line-3byte.srt; do
    /usr/bin/time -v -o time.txt "$bin/vorka-srt-cli" check "$file" >/dev/null
    peak=$(($(awk -F': ' '/Maximum resident/ { print $2 }' time.txt) * 1024))
    wall=$(awk -F': ' '/Elapsed/ { print $2 }' time.txt)
    size=$(stat -c %s "$file")
    printf '%-18s %12d %12d %7.2f %9s\n' "$file" "$size" "$peak" "$(awk -v p="$peak" -v s="$size" 'BEGIN { print p / s }')" "$wall"
done
