#!/usr/bin/env bash
# Makes the seed corpus of the fuzz targets: make-corpus.sh FIXTURES_DIR OUT_DIR
# OUT_DIR/fuzz_srt_reader gets every .srt fixture and a few files written here, one per family of
# odd input; OUT_DIR/fuzz_timecode gets the times found in them and a few written here.
set -euo pipefail
fixtures="$1"
out="$2"
reader="$out/fuzz_srt_reader"
times="$out/fuzz_timecode"
rm -rf "$reader" "$times"
mkdir -p "$reader" "$times"

shopt -s nullglob
for file in "$fixtures"/*.srt; do
    cp "$file" "$reader/fixture-$(basename "$file")"
done

seed() { printf "$2" >"$reader/$1"; }
seed crlf.srt '1\r\n00:00:01,200 --> 00:00:03,500\r\nHello\r\n\r\n2\r\n00:00:04,000 --> 00:00:05,000\r\nA\r\nB\r\n\r\n\r\n'
seed lf-only.srt '1\n00:00:01,000 --> 00:00:02,000\nOne\n\n2\n00:00:03,000 --> 00:00:04,000\nTwo\n'
seed lone-cr.srt '1\r00:00:01,000 --> 00:00:02,000\rOne\r\r'
seed bom-utf8.srt '\xef\xbb\xbf1\r\n00:00:01,000 --> 00:00:02,000\r\n\xc5\xa1\xc4\x8d\xc5\xbe\r\n\r\n'
seed cp1250.srt '1\r\n00:00:01,000 --> 00:00:02,000\r\n\x9a\xe8\x9e \xe6\xf0 \x8a\xc8\x8e\r\n\r\n'
seed bad-utf8.srt '1\r\n00:00:01,000 --> 00:00:02,000\r\nok \xc3\x28 \xe2\x82 \xf0\x9f\x98\x80 \xed\xa0\x80\r\n\r\n'
seed no-blank-line.srt '1\r\n00:00:01,000 --> 00:00:02,000\r\nOne\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nTwo\r\n\r\n'
seed no-number.srt '00:00:01,000 --> 00:00:02,000\r\nOne\r\n\r\n7\r\n00:00:03,000 --> 00:00:04,000\r\nTwo\r\n\r\n'
seed odd-time-lines.srt '1\r\n0:00:01.5 --> 0:00:02.25\r\nOne\r\n\r\n2\r\n00:00:03,000-->00:00:04,000 X1:10 X2:20\r\n  Two  \r\n\r\n3\r\nnot a time\r\nLost\r\n\r\n4\r\n123:59:59,999 --> 596:31:23,647\r\nLate\r\n\r\n'
seed text-after-blank.srt '1\r\n00:00:01,000 --> 00:00:02,000\r\nOne\r\n\r\nstray line\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nTwo\r\n\r\n'
seed no-final-blank.srt '1\r\n00:00:01,000 --> 00:00:02,000\r\nLast'
seed empty.srt ''
seed blanks.srt '\r\n   \r\n\t\r\n'
# UTF-16 in both byte orders, with their marks.
printf '1\r\n00:00:01,000 --> 00:00:02,000\r\n\xc5\xa1um\r\n\r\n' | iconv -f UTF-8 -t UTF-16LE >"$reader/utf16le.body"
{ printf '\xff\xfe'; cat "$reader/utf16le.body"; } >"$reader/bom-utf16le.srt"
printf '1\r\n00:00:01,000 --> 00:00:02,000\r\n\xc5\xa1um\r\n\r\n' | iconv -f UTF-8 -t UTF-16BE >"$reader/utf16be.body"
{ printf '\xfe\xff'; cat "$reader/utf16be.body"; } >"$reader/bom-utf16be.srt"
rm -f "$reader"/*.body

count=0
time_seed() { count=$((count + 1)); printf '%s' "$1" >"$times/seed-$count"; }
for text in '00:00:01,234' '01:02:03' '1:2:3:45' '00:00:01,500' '00:00:' '1.5:0:0' '61,05' ',500' \
    '0,005' '-1:59:59,000' '100:00:00,000' '596:31:23,647' ' 00:00:01.5 ' '&H10:&o7:1e1' \
    '  -12.5e1 x' '0:00:01.000 --> 0:00:02.000'; do
    time_seed "$text"
done
# Every start and end time the fixtures hold, once each.
if compgen -G "$fixtures/*.srt" >/dev/null; then
    while IFS= read -r text; do
        time_seed "$text"
    done < <(cat "$fixtures"/*.srt | tr -d '\r' | grep -ao '[0-9:.,]*[0-9] *--> *[0-9:.,]*[0-9]' |
        sed 's/ *--> */\n/' | sort -u | head -n 200)
fi
