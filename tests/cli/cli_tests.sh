#!/usr/bin/env bash
# Drives vorka-srt-cli as a user would from a shell: cli_tests.sh CLI FIXTURES
set -u
cli="$1"
fixtures="$2"
work="$(mktemp -d)"
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
failures=0
checks=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# expect_exit CODE DESCRIPTION -- COMMAND...
expect_exit() {
    local code="$1" what="$2"
    shift 3
    checks=$((checks + 1))
    "$@" >"$work/out" 2>"$work/err"
    local got=$?
    if [ "$got" -ne "$code" ]; then
        fail "$what: exit $got, expected $code; stderr: $(head -c 300 "$work/err")"
        return 1
    fi
    return 0
}

expect_contains() {
    local file="$1" text="$2" what="$3"
    checks=$((checks + 1))
    grep -qF -- "$text" "$file" || fail "$what: '$text' not in $(head -c 300 "$file")"
}

# ---- check and copy ---------------------------------------------------------------------------

expect_exit 0 "check a clean file" -- "$cli" check "$fixtures/basic.srt"
[ "$(head -n 1 "$work/out")" = "3 subtitles" ] || fail "check first line: $(head -n 1 "$work/out")"
[ "$(sed -n 2p "$work/out")" = "encoding: UTF-8" ] || fail "check encoding line: $(sed -n 2p "$work/out")"
[ "$(wc -l <"$work/out")" -eq 2 ] || fail "a clean file reports no repairs"

expect_exit 0 "check a messy file" -- "$cli" check "$fixtures/messy.srt"
expect_contains "$work/out" "3 subtitles" "messy count"
expect_contains "$work/out" "line 2: time line read as 00:00:01,500 --> 00:00:02,000" "messy repair"
expect_contains "$work/out" "line 6: subtitle left out" "messy skipped block"

expect_exit 1 "check a missing file" -- "$cli" check "$work/missing.srt"
expect_contains "$work/err" "$work/missing.srt: No such file or directory" "missing file message"
expect_exit 1 "check a folder" -- "$cli" check "$work"
expect_exit 2 "check without a file" -- "$cli" check
expect_exit 2 "unknown command" -- "$cli" frobnicate x.srt
expect_exit 2 "unknown option" -- "$cli" check --bogus "$fixtures/basic.srt"
expect_exit 2 "no command" -- "$cli"
expect_exit 0 "help" -- "$cli" --help
expect_contains "$work/out" "check FILE" "help names check"

# copy writes exactly the given path and reads back the same
expect_exit 0 "copy to a file" -- "$cli" copy "$fixtures/basic.srt" -o "$work/copy.txt"
[ -f "$work/copy.txt" ] || fail "copy wrote another name than the one given"
expect_exit 0 "copy to stdout" -- "$cli" copy "$fixtures/basic.srt"
cmp -s "$work/out" "$work/copy.txt" || fail "copy to stdout differs from copy to a file"
expect_contains "$work/copy.txt" "00:00:01,234 --> 00:00:02,999" "copy keeps milliseconds"
printf '1\r\n00:00:01,234 --> 00:00:02,999\r\nHello\r\n\r\n2\r\n00:00:04,000 --> 00:00:05,000\r\nTwo\r\nlines\r\n\r\n3\r\n01:10:05,250 --> 01:10:07,000\r\npadded\r\n\r\n\r\n' >"$work/expected.srt"
cmp -s "$work/copy.txt" "$work/expected.srt" || fail "copy output is not the block format"

# standard output gets the same bytes as a file, in the encoding the file was read in
printf '1\r\n00:00:01,000 --> 00:00:02,000\r\n\x9eu\x9dou\xe8k\xfd k\xf9\xf2\r\n\r\n' >"$work/cp1250.srt"
expect_exit 0 "copy a code-page file to a file" -- "$cli" copy "$work/cp1250.srt" -o "$work/cp1250-copy.srt"
expect_exit 0 "copy a code-page file to stdout" -- "$cli" copy "$work/cp1250.srt"
cmp -s "$work/out" "$work/cp1250-copy.srt" || fail "stdout and file copies of a code-page file differ"
grep -q $'\xe8' "$work/out" || fail "a code-page file came out in another encoding"

# a copy that cannot be written keeps the old file and says why
mkdir "$work/ro" && echo "old" >"$work/ro/out.srt"
expect_exit 1 "copy into a missing folder" -- "$cli" copy "$fixtures/basic.srt" -o "$work/nowhere/out.srt"
expect_contains "$work/err" "Cannot save $work/nowhere/out.srt" "save failure message"

# an empty file and a binary file are read without crashing
: >"$work/empty.srt"
expect_exit 0 "check an empty file" -- "$cli" check "$work/empty.srt"
expect_contains "$work/out" "0 subtitles" "empty file"
head -c 200000 /dev/urandom >"$work/binary.srt"
expect_exit 0 "check a binary file" -- "$cli" check "$work/binary.srt"

# ---- retiming commands: shift, stretch, shrink, fit-end, fix-overlaps, cut, replace, join ------

# srt FILE "START END TEXT" ... writes a small file in the block format
srt() {
    local file="$1" k=0 start end text
    shift
    : >"$file"
    for block in "$@"; do
        k=$((k + 1))
        read -r start end text <<<"$block"
        printf '%s\r\n%s --> %s\r\n%s\r\n\r\n' "$k" "$start" "$end" "$text" >>"$file"
    done
}

# times FILE prints the time lines of an .srt, one per line
times() { grep -a -- '-->' "$1" | tr -d '\r'; }

expect_times() {
    local file="$1" what="$2" got
    shift 2
    checks=$((checks + 1))
    got="$(times "$file")"
    local want
    want="$(printf '%s\n' "$@")"
    [ "$got" = "$want" ] || fail "$what: times were
$got
expected
$want"
}

expect_line() {
    local file="$1" line="$2" what="$3"
    checks=$((checks + 1))
    tr -d '\r' <"$file" | grep -qxF -- "$line" || fail "$what: no line '$line' in $(head -c 300 "$file")"
}

srt "$work/four.srt" "00:00:01,000 00:00:02,000 one" "00:00:03,000 00:00:04,000 two" \
    "00:00:05,000 00:00:06,000 three" "00:00:08,000 00:00:09,000 four"

expect_exit 0 "shift later" -- "$cli" shift --by 00:00:01,500 "$work/four.srt"
expect_times "$work/out" "shift later" "00:00:02,500 --> 00:00:03,500" "00:00:04,500 --> 00:00:05,500" \
    "00:00:06,500 --> 00:00:07,500" "00:00:09,500 --> 00:00:10,500"
[ ! -s "$work/err" ] || fail "a plain shift says nothing: $(cat "$work/err")"

expect_exit 0 "shift earlier, options after the input" -- "$cli" shift "$work/four.srt" --range 1:2 --by -00:00:01,500 -o "$work/earlier.srt"
expect_times "$work/earlier.srt" "shift earlier stops at zero" "00:00:00,000 --> 00:00:00,500" "00:00:01,500 --> 00:00:02,500" \
    "00:00:05,000 --> 00:00:06,000" "00:00:08,000 --> 00:00:09,000"
expect_contains "$work/earlier.srt" "three" "shift keeps the texts"

# a shift moves every time by exactly its amount, so there and back gives a saved file's bytes
srt "$work/odd-typed.srt" "00:00:04,853 00:00:06,001 one" "00:00:07,999 00:00:09,004 two" "01:59:58,507 02:00:01,995 three"
expect_exit 0 "save a file with odd milliseconds" -- "$cli" copy "$work/odd-typed.srt" -o "$work/odd.srt"
expect_exit 0 "shift by 2.5 s" -- "$cli" shift --by 00:00:02,500 "$work/odd.srt" -o "$work/odd-later.srt"
expect_times "$work/odd-later.srt" "shift keeps the millisecond" "00:00:07,353 --> 00:00:08,501" \
    "00:00:10,499 --> 00:00:11,504" "02:00:01,007 --> 02:00:04,495"
expect_exit 0 "shift back by 2.5 s" -- "$cli" shift --by -00:00:02,500 "$work/odd-later.srt" -o "$work/odd-back.srt"
cmp -s "$work/odd.srt" "$work/odd-back.srt" || fail "a shift by 2.5 s and back changed the file"

expect_exit 3 "zero offset" -- "$cli" shift --by 00:00:00,000 "$work/four.srt" -o "$work/zero.srt"
[ ! -e "$work/zero.srt" ] || fail "a zero offset wrote a file"
expect_exit 2 "shift without --by" -- "$cli" shift "$work/four.srt"
expect_exit 2 "shift with a bad --by" -- "$cli" shift --by 1.5s "$work/four.srt"
expect_exit 2 "a range past the end" -- "$cli" shift --by 00:00:01,000 --range 3:9 "$work/four.srt"
expect_exit 2 "a range backwards" -- "$cli" shift --by 00:00:01,000 --range 3:2 "$work/four.srt"
expect_exit 2 "an option the command does not take" -- "$cli" shift --by 00:00:01,000 --find x "$work/four.srt"
expect_exit 1 "shift of a missing file" -- "$cli" shift --by 00:00:01,000 "$work/missing.srt"

srt "$work/hour.srt" "00:30:00,000 00:30:02,000 half" "01:00:00,000 01:00:03,000 hour"
expect_exit 3 "stretch by 179 ms at one hour" -- "$cli" stretch --by 00:00:00,179 "$work/hour.srt" -o "$work/refused.srt"
expect_line "$work/err" "To small time to linear stretch whole subtitle" "stretch refusal"
[ ! -e "$work/refused.srt" ] || fail "a refused stretch wrote a file"
expect_exit 0 "stretch by 180 ms at one hour" -- "$cli" stretch --by 00:00:00,180 "$work/hour.srt"
expect_times "$work/out" "stretch by 180 ms" "00:30:00,180 --> 00:30:02,180" "01:00:00,360 --> 01:00:03,360"
expect_exit 3 "shrink by 180 ms at one hour" -- "$cli" shrink --by 00:00:00,180 "$work/hour.srt"
expect_line "$work/err" "To small time to linear shrink whole subtitle" "shrink refusal"
expect_exit 0 "shrink by 181 ms at one hour" -- "$cli" shrink --by 00:00:00,181 "$work/hour.srt"
expect_times "$work/out" "shrink by 181 ms" "00:29:59,820 --> 00:30:01,820" "00:59:59,640 --> 01:00:02,640"

expect_exit 0 "fit end to 58 minutes" -- "$cli" fit-end --at 00:58:00,000 "$work/hour.srt"
expect_line "$work/err" "Subtitle end was set close to selected video position." "fit end message"
expect_times "$work/out" "fit end" "00:28:59,944 --> 00:29:01,877" "00:57:59,888 --> 00:58:02,788"
expect_exit 3 "fit end without a video position" -- "$cli" fit-end --at 00:00:00,000 "$work/hour.srt"
expect_line "$work/err" "Please select video end." "fit end needs a position"
expect_exit 2 "fit end with a range" -- "$cli" fit-end --at 00:58:00,000 --range 1:1 "$work/hour.srt"

srt "$work/overlap.srt" "00:00:01,000 00:00:03,500 one" "00:00:03,000 00:00:05,000 two" "00:00:06,000 00:00:08,000 three"
expect_exit 0 "fix overlaps" -- "$cli" fix-overlaps "$work/overlap.srt"
expect_line "$work/err" "1 overlaps and 0 spans fixed." "fix overlaps message"
expect_times "$work/out" "fix overlaps" "00:00:01,000 --> 00:00:03,000" "00:00:03,000 --> 00:00:05,000" "00:00:06,000 --> 00:00:08,000"
expect_exit 3 "fix overlaps with nothing to fix" -- "$cli" fix-overlaps "$work/four.srt"
expect_line "$work/err" "0 overlaps and 0 spans fixed." "nothing fixed"

expect_exit 0 "cut inside the list" -- "$cli" cut --range 2:3 "$work/four.srt"
expect_times "$work/out" "cut 2 to 3" "00:00:01,000 --> 00:00:02,000" "00:00:04,000 --> 00:00:05,000"
expect_contains "$work/out" "four" "the rows after the cut keep their texts"
[ "$(grep -ac '^2'$'\r''$' "$work/out")" -eq 1 ] || fail "cut renumbers the rows after it"
expect_exit 0 "cut to the end" -- "$cli" cut --range 3:4 "$work/four.srt"
expect_times "$work/out" "cut 3 to 4" "00:00:01,000 --> 00:00:02,000" "00:00:03,000 --> 00:00:04,000"
expect_exit 3 "cut the whole list" -- "$cli" cut --range 1:4 "$work/four.srt"
expect_line "$work/err" "You can\`t cut whole subtitle, please select range inside subtitle." "cut whole list"
expect_exit 2 "cut without a range" -- "$cli" cut "$work/four.srt"

srt "$work/text.srt" "00:00:01,000 00:00:02,000 aaaa" "00:00:03,000 00:00:04,000 it is"
expect_exit 0 "replace" -- "$cli" replace --find aa --with a "$work/text.srt"
expect_line "$work/out" "aa" "replace without overlapping matches"
expect_line "$work/out" "it is" "replace is case-sensitive and stays in its text"
expect_exit 0 "replace in a range" -- "$cli" replace --find i --with I --range 2:2 "$work/text.srt"
expect_line "$work/out" "It Is" "replace in a range"
expect_exit 3 "replace with a blank text" -- "$cli" replace --find aa --with " " "$work/text.srt"
expect_exit 3 "replace a text that is not there" -- "$cli" replace --find zz --with a "$work/text.srt"
expect_exit 2 "replace without --with" -- "$cli" replace --find aa "$work/text.srt"

srt "$work/second.srt" "00:00:02,000 00:00:04,500 joined"
expect_exit 0 "join" -- "$cli" join "$fixtures/basic.srt" "$work/second.srt"
expect_contains "$work/out" "01:10:09,000 --> 01:10:11,500" "joined times follow the last end"
expect_exit 2 "join without the second file" -- "$cli" join "$fixtures/basic.srt"
expect_exit 1 "join a missing file" -- "$cli" join "$fixtures/basic.srt" "$work/missing.srt"

expect_exit 0 "help" -- "$cli" --help
for command in shift stretch shrink fit-end fix-overlaps cut replace join --range; do
    expect_contains "$work/out" "  $command" "help names $command"
done
expect_exit 0 "help after a command" -- "$cli" shift --help

# ---- the reader's notes on every command; nothing written from a file it read only in part ----

cp "$fixtures/messy.srt" "$work/messy.srt"
cp "$fixtures/basic.srt" "$work/basic.srt"
while IFS= read -r command; do
    read -r -a words <<<"$command"
    expect_exit 3 "$command: refused on a file with a left-out subtitle" -- "$cli" "${words[@]}" "$work/messy.srt" -o "$work/messy.srt"
    expect_contains "$work/err" "messy.srt: line 6: subtitle left out" "$command: the reader's note"
    expect_contains "$work/err" "messy.srt: line 2: time line read as" "$command: a repair is told too"
    expect_contains "$work/err" "1 subtitle was left out (line 6); nothing was written" "$command: the refusal"
    cmp -s "$work/messy.srt" "$fixtures/messy.srt" || fail "$command: rewrote its input in place"
done <<'COMMANDS'
copy
shift --by 00:00:01,000
stretch --by 00:00:01,000
shrink --by 00:00:00,500
fit-end --at 00:00:03,000
fix-overlaps
cut --range 1:1
replace --find No --with Yes
COMMANDS
expect_exit 3 "join refuses a second file with a left-out subtitle" -- "$cli" join "$work/basic.srt" "$work/messy.srt" -o "$work/joined.srt"
expect_contains "$work/err" "messy.srt: 1 subtitle was left out (line 6)" "join names the second file"
[ ! -e "$work/joined.srt" ] || fail "a refused join wrote a file"

expect_exit 0 "--force writes what was read" -- "$cli" copy --force "$work/messy.srt" -o "$work/forced.srt"
expect_contains "$work/err" "messy.srt: line 6: subtitle left out" "--force still tells the notes"
[ "$(grep -ac -- '-->' "$work/forced.srt")" -eq 3 ] || fail "--force writes the three subtitles read"

# the count and the first few lines when many are left out
for k in 1 2 3 4 5 6 7; do printf '%s\r\nbroken\r\ntext\r\n\r\n' "$k"; done >"$work/broken.srt"
printf '8\r\n00:00:01,000 --> 00:00:02,000\r\nkept\r\n\r\n' >>"$work/broken.srt"
expect_exit 3 "many left out" -- "$cli" copy "$work/broken.srt"
expect_contains "$work/err" "7 subtitles were left out (lines 2, 6, 10, 14, 18, ...)" "the count and the first lines"
[ ! -s "$work/out" ] || fail "a refused copy wrote to standard output"

expect_exit 3 "a file without subtitles is not written" -- "$cli" copy "$work/empty.srt" -o "$work/none.srt"
expect_contains "$work/err" "no subtitles found; nothing was written" "no subtitles"
[ ! -e "$work/none.srt" ] || fail "a file without subtitles was written"
expect_exit 0 "a file without subtitles with --force" -- "$cli" copy --force "$work/empty.srt" -o "$work/none.srt"

printf '1\r\n600:00:00,000 --> 600:00:01,000\r\nlate\r\n\r\n2\r\n00:00:05,000 --> 00:00:04,000\r\nback\r\n\r\n' >"$work/limits.srt"
expect_exit 0 "check a file with a time past the limit" -- "$cli" check "$work/limits.srt"
expect_contains "$work/out" "line 2: subtitle left out: a time is past the largest a subtitle can have, 596:31:23,647" "the limit is named"
expect_contains "$work/out" "line 6: the subtitle ends (00:00:04,000) before it starts (00:00:05,000)" "end before start"

# ---- results past the largest time, and the command line ---------------------------------------

srt "$work/late.srt" "00:00:01,000 00:00:02,000 a" "500:00:00,000 500:00:01,000 b"
srt "$work/long.srt" "00:00:01,000 00:00:02,000 a" "00:00:10,000 01:00:00,000 b"
while IFS='|' read -r code what file args message; do
    read -r -a words <<<"$args"
    expect_exit "$code" "$what" -- "$cli" "${words[@]}" "$work/$file" -o "$work/limit-out.srt"
    expect_contains "$work/err" "$message" "$what: message"
    [ ! -e "$work/limit-out.srt" ] || fail "$what: wrote a file"
done <<'CASES'
3|shift to the limit|late.srt|shift --by 96:31:23,647|the largest time a subtitle can have (596:31:23,647)
3|stretch past the limit|late.srt|stretch --by 100:00:00,000|the largest time a subtitle can have (596:31:23,647)
3|fit-end past the limit|long.srt|fit-end --at 596:00:00,000|the largest time a subtitle can have (596:31:23,647)
2|--by past the limit|four.srt|shift --by 596:31:23,648|--by 596:31:23,648 is past the largest time a subtitle can have, 596:31:23,647
2|--at past the limit|four.srt|fit-end --at 600:00:00,000|is past the largest time
2|option copy does not take|four.srt|copy --by 00:00:01,000|copy does not take --by
2|repeated option|four.srt|shift --by 00:00:01,000 --by 00:00:02,000|--by given twice
2|check takes no -o|four.srt|check|check does not take -o
CASES
expect_exit 2 "an empty output name" -- "$cli" copy "$work/four.srt" -o ''
expect_contains "$work/err" "option -o needs a value" "empty output name"
expect_exit 2 "an empty --find" -- "$cli" replace --find '' --with x "$work/text.srt"
expect_contains "$work/err" "option --find needs a value" "empty --find"

mkfifo "$work/pipe.srt"
expect_exit 1 "check a named pipe" -- timeout 10 "$cli" check "$work/pipe.srt"
expect_contains "$work/err" "not a regular file" "a named pipe is not read"

# ---- encodings: what was read is written back; a character the encoding lacks is refused ------

# windows-1250 leaves 0x81 and 0x98 without a character
printf '1\r\n00:00:01,000 --> 00:00:02,000\r\n\x8eluou\xe8k\xfd k\xf9\xf2 \x81\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\n\xe8\x98\x65rven\xfd \x9aat\r\n\r\n\r\n' >"$work/undefined.srt"
expect_exit 0 "copy a code-page file with undefined bytes" -- "$cli" copy "$work/undefined.srt" -o "$work/undefined-copy.srt"
cmp -s "$work/undefined.srt" "$work/undefined-copy.srt" || fail "undefined bytes were not written back as they were"
expect_exit 0 "the same, read as windows-1250" -- "$cli" copy --encoding cp1250 "$work/undefined.srt"
cmp -s "$work/undefined.srt" "$work/out" || fail "undefined bytes in windows-1250 were not written back as they were"

expect_exit 3 "a new character the encoding lacks" -- "$cli" replace --find at --with $'\xd0\xb6' --encoding windows-1250 "$work/undefined.srt" -o "$work/new.srt"
expect_contains "$work/err" $'the character "\xd0\xb6" on line 7 (subtitle 2) cannot be written in WINDOWS-1250' "the character and its line"
expect_contains "$work/err" "--output-encoding UTF-8" "the way out is named"
[ ! -e "$work/new.srt" ] || fail "a result with a character the encoding lacks was written"
expect_exit 0 "the way out" -- "$cli" replace --find at --with $'\xd0\xb6' --encoding windows-1250 --output-encoding utf-8 "$work/undefined.srt" -o "$work/new.srt"
expect_line "$work/new.srt" $'\xc4\x8d\xf4\x8f\xba\x98ervený \xc5\xa1\xd0\xb6' "written in UTF-8, the kept byte as its character"
expect_exit 2 "an unknown encoding" -- "$cli" copy --encoding klingon-8 "$work/undefined.srt"
expect_exit 2 "an unknown output encoding" -- "$cli" copy --output-encoding klingon-8 "$work/undefined.srt"

# A Unicode output encoding writes one byte-order mark, at the start, however many pieces the
# file is written in (this one is three); one in which the file would not read back as the same
# subtitles is refused before anything is written.
LC_ALL=C awk 'BEGIN { for (k = 1; k <= 40000; k++) printf "%d\r\n00:00:01,000 --> 00:00:02,000\r\n\305\275lu\305\245ou\304\215k\303\275 k\305\257\305\210 %d\r\n\r\n", k, k }' >"$work/long.srt"
for encoding in "UTF-16:ff fe" "UTF-32:ff fe 00 00" "UTF-16BE:fe ff"; do
    name="${encoding%%:*}" mark="${encoding#*:}"
    expect_exit 0 "copy into $name" -- "$cli" copy --output-encoding "$name" "$work/long.srt" -o "$work/long-$name.srt"
    # Bytes as " ff fe", so that a mark is only found on a byte's boundary.
    marks="$(od -An -v -tx1 "$work/long-$name.srt" | tr -s ' \n' ' ' | grep -o "$mark" | wc -l)"
    [ "$(od -An -tx1 -N $(( $(echo $mark | wc -w) )) "$work/long-$name.srt" | tr -s ' \n' ' ')" = " $mark " ] || fail "$name: no mark at the start"
    [ "$marks" -eq 1 ] || fail "$name: $marks byte-order marks"
    expect_exit 0 "check the $name copy" -- "$cli" check "$work/long-$name.srt"
    expect_contains "$work/out" "40000 subtitles" "the $name copy reads back whole"
done
expect_exit 3 "an output encoding that would not read back" -- "$cli" copy --output-encoding UTF-7 "$fixtures/basic.srt" -o "$work/utf7.srt"
expect_contains "$work/err" "--output-encoding UTF-7: opened again, the file would be read as UTF-8 and hold 0 subtitles, not 3; nothing was written" "why UTF-7 is refused"
[ ! -e "$work/utf7.srt" ] || fail "a file that would not read back was written"
expect_exit 0 "a code page the file may be guessed in another of" -- "$cli" copy --output-encoding ISO-8859-2 "$work/long.srt" -o "$work/latin2.srt"

# ---- info ---------------------------------------------------------------------------------------

expect_exit 0 "info" -- "$cli" info "$fixtures/basic.srt"
printf 'subtitles: 3\nencoding: UTF-8\nline ends: CR LF\nfirst start: 00:00:01,234\nlast end: 01:10:07,000\noverlaps: 0\nfastest reading: 8.0 characters per second (subtitle 2)\n' >"$work/info-expected"
cmp -s "$work/out" "$work/info-expected" || fail "info of the basic file: $(cat "$work/out")"

# UTF-16 with a line end of each kind, an overlap, a subtitle shown for no time and one of
# 17 characters in half a second (the letters count once each, the line break not at all)
printf '\xff\xfe' >"$work/info16.srt"
printf '1\r\n00:00:01,000 --> 00:00:03,000\r\nab\r\n\r\n2\n00:00:02,500 --> 00:00:03,000\n\xc5\xbelu\xc5\xa5ou\xc4\x8dk\xc3\xbd\r\nk\xc5\xaf\xc5\x88 \xc3\xbap\xc4\x9bl\n\n3\r00:00:04,000 --> 00:00:04,000\rx\r\r' |
    iconv -f UTF-8 -t UTF-16LE >>"$work/info16.srt"
expect_exit 0 "info on UTF-16" -- "$cli" info --json "$work/info16.srt"
expect_contains "$work/out" '{"subtitles": 3, "encoding": "UTF-16LE", "bom": true, "lineEnds": {"crLf": 5, "lf": 4, "cr": 4}, "firstStart": "00:00:01,000", "lastEnd": "00:00:04,000", "overlaps": 1, "fastestReading": {"charactersPerSecond": 34.0, "subtitle": 2}}' "info --json"
expect_exit 0 "info without --json" -- "$cli" info "$work/info16.srt"
expect_line "$work/out" "line ends: mixed (CR LF 5, LF 4, CR 4)" "mixed line ends"
expect_line "$work/out" "fastest reading: 34.0 characters per second (subtitle 2)" "reading speed"
# Formatting tags are not read: 10 characters in a second, not 23.
printf '1\r\n00:00:01,000 --> 00:00:02,000\r\n<i>Tagged</i>{\\an8}text\r\n\r\n' >"$work/tags.srt"
expect_exit 0 "info on tagged text" -- "$cli" info "$work/tags.srt"
expect_line "$work/out" "fastest reading: 10.0 characters per second (subtitle 1)" "tags not counted"
expect_exit 0 "info on a file without subtitles" -- "$cli" info --json "$work/empty.srt"
expect_contains "$work/out" '"firstStart": null, "lastEnd": null, "overlaps": 0, "fastestReading": null' "info of nothing"
expect_exit 0 "info tells the reader's notes and writes nothing" -- "$cli" info "$fixtures/messy.srt"
expect_contains "$work/err" "line 6: subtitle left out" "info notes"
expect_exit 2 "info takes no -o" -- "$cli" info "$fixtures/basic.srt" -o "$work/info.srt"
expect_exit 0 "check in a given encoding" -- "$cli" check --encoding ibm852 "$work/undefined.srt"
expect_line "$work/out" "encoding: IBM852" "--encoding on check"
# ---- saving: -o writes what the name stands for and never loses the old file ------------------------

# a named pipe and standard output are written into, not replaced by a file
mkfifo "$work/pipe.srt"
timeout 20 cat "$work/pipe.srt" >"$work/from-pipe.srt" &
reader=$!
expect_exit 0 "copy into a named pipe" -- "$cli" copy "$fixtures/basic.srt" -o "$work/pipe.srt"
wait "$reader"
[ -p "$work/pipe.srt" ] || fail "the named pipe was replaced by a file"
cmp -s "$work/from-pipe.srt" "$work/copy.txt" || fail "the pipe's reader got other bytes than a file copy"
checks=$((checks + 2))
"$cli" copy "$fixtures/basic.srt" -o /dev/stdout | cat >"$work/via-stdout.srt"
cmp -s "$work/via-stdout.srt" "$work/copy.txt" || fail "-o /dev/stdout into a pipe differs from a file copy"
"$cli" copy "$fixtures/basic.srt" -o /dev/stdout >"$work/via-stdout.srt"
cmp -s "$work/via-stdout.srt" "$work/copy.txt" || fail "-o /dev/stdout into a file differs from a file copy"
checks=$((checks + 2))
if [ "$(id -u)" -eq 0 ] && mknod "$work/null" c 1 3 2>/dev/null; then
    expect_exit 0 "copy into a character device" -- "$cli" copy "$fixtures/basic.srt" -o "$work/null"
    [ -c "$work/null" ] || fail "the device node was replaced by a file"
else
    echo "SKIP: copy into a character device (making a device node needs root)"
fi
expect_exit 1 "copy over a folder" -- "$cli" copy "$fixtures/basic.srt" -o "$work/ro"
expect_contains "$work/err" "Cannot save $work/ro: it is a folder" "copy over a folder says why"

# a link stays a link to the new contents; hard links keep sharing them
cp "$work/copy.txt" "$work/linked.srt"
ln -s linked.srt "$work/link.srt"
ln "$work/linked.srt" "$work/hard.srt"
expect_exit 0 "copy through a symbolic link" -- "$cli" copy "$work/four.srt" -o "$work/link.srt"
[ -L "$work/link.srt" ] || fail "the symbolic link was replaced by a file"
"$cli" copy "$work/four.srt" >"$work/four-copy.srt"
cmp -s "$work/hard.srt" "$work/four-copy.srt" || fail "the other hard link does not show the saved contents"
checks=$((checks + 2))

# a read-only file, or a file in a folder we may not write, is a failed save that says why
cp "$work/copy.txt" "$work/locked.srt"
chmod 444 "$work/locked.srt"
expect_exit 1 "copy over a read-only file" -- "$cli" copy "$work/four.srt" -o "$work/locked.srt"
expect_contains "$work/err" "Cannot save $work/locked.srt: the file is read-only" "read-only file message"
cmp -s "$work/locked.srt" "$work/copy.txt" || fail "a read-only file was changed"
if [ "$(id -u)" -ne 0 ]; then
    chmod a-w "$work/ro"
    expect_exit 1 "copy into a read-only folder" -- "$cli" copy "$fixtures/basic.srt" -o "$work/ro/out.srt"
    expect_contains "$work/err" "Cannot save $work/ro/out.srt: the folder $work/ro is not writable (Permission denied)" "read-only folder message"
    chmod u+w "$work/ro"
else
    echo "SKIP: copy into a read-only folder (root may write into any folder)"
fi

# a name at the length limit saves, and no save above left a hidden temporary behind
long="$(printf 'x%.0s' $(seq 251)).srt"
expect_exit 0 "copy to a 255-byte name" -- "$cli" copy "$fixtures/basic.srt" -o "$work/$long"
checks=$((checks + 1))
leftovers="$(find "$work" -name '.*')"
[ -z "$leftovers" ] || fail "temporaries left behind: $leftovers"

# a replace that leaves a blank line inside a text still saves two subtitles that read back as two
srt "$work/blank.srt" "00:00:01,000 00:00:02,000 top|bottom" "00:00:03,000 00:00:04,000 next"
expect_exit 0 "replace that makes a blank line" -- "$cli" replace --find "|" --with $'\n \n' "$work/blank.srt" -o "$work/blank-out.srt"
expect_exit 0 "check what it saved" -- "$cli" check "$work/blank-out.srt"
[ "$(cat "$work/out")" = $'2 subtitles\nencoding: UTF-8' ] || fail "the saved replace reads back as: $(cat "$work/out")"
expect_line "$work/blank-out.srt" "bottom" "the text after the blank line stays in its subtitle"

# ---- sync and fps ------------------------------------------------------------------------------

expect_exit 0 "sync to one point" -- "$cli" sync --point 2=00:00:04,000 "$work/four.srt"
expect_times "$work/out" "one point shifts every time" "00:00:02,000 --> 00:00:03,000" "00:00:04,000 --> 00:00:05,000" \
    "00:00:06,000 --> 00:00:07,000" "00:00:09,000 --> 00:00:10,000"
[ ! -s "$work/err" ] || fail "a sync that goes ahead says nothing: $(cat "$work/err")"

expect_exit 0 "sync a range through points outside it" -- "$cli" sync --point 1=00:00:01,000 --point 4=00:00:15,000 --range 2:3 "$work/four.srt"
expect_times "$work/out" "two points double every distance from 1 s" "00:00:01,000 --> 00:00:02,000" "00:00:05,000 --> 00:00:07,000" \
    "00:00:09,000 --> 00:00:11,000" "00:00:08,000 --> 00:00:09,000"

expect_exit 0 "sync through three points given in any order" -- "$cli" sync "$work/four.srt" --point 4=00:00:08,000 \
    --point 1=00:00:01,000 --point 3=00:00:06,000 -o "$work/three.srt"
expect_times "$work/three.srt" "three points, the last line going on" "00:00:01,000 --> 00:00:02,250" "00:00:03,500 --> 00:00:04,750" \
    "00:00:06,000 --> 00:00:06,667" "00:00:08,000 --> 00:00:08,667"

expect_exit 3 "sync that would start a subtitle before zero" -- "$cli" sync --point 2=00:00:00,500 "$work/four.srt" -o "$work/refused.srt"
expect_line "$work/err" "The new start of subtitle 1 would fall before 00:00:00,000; nothing was changed." "below zero refusal"
[ ! -e "$work/refused.srt" ] || fail "a refused sync wrote a file"
expect_exit 3 "sync through points that fold time" -- "$cli" sync --point 1=00:00:05,000 --point 3=00:00:04,000 "$work/four.srt"
expect_line "$work/err" "Subtitle 1 starts before subtitle 3, so its new start must come before the new start of subtitle 3 too." "fold refusal"
expect_exit 3 "sync with one subtitle twice" -- "$cli" sync --point 2=00:00:05,000 --point 2=00:00:04,000 "$work/four.srt"
expect_line "$work/err" "Subtitle 2 is named in two points; give each subtitle one new start." "same subtitle refusal"
expect_exit 3 "sync with every point in place" -- "$cli" sync --point 3=00:00:05,000 "$work/four.srt"
expect_exit 2 "sync without a point" -- "$cli" sync "$work/four.srt"
expect_exit 2 "sync with a point that is no time" -- "$cli" sync --point 2=soon "$work/four.srt"
expect_exit 2 "sync with a point without a subtitle" -- "$cli" sync --point 00:00:04,000 "$work/four.srt"
expect_exit 2 "sync with a point past the end" -- "$cli" sync --point 5=00:00:04,000 "$work/four.srt"
expect_contains "$work/err" "--point 5=00:00:04,000: the file has 4 subtitles" "point past the end message"
expect_exit 2 "sync with an option it does not take" -- "$cli" sync --point 2=00:00:04,000 --by 00:00:01,000 "$work/four.srt"
expect_exit 1 "sync of a missing file" -- "$cli" sync --point 1=00:00:04,000 "$work/missing.srt"

expect_exit 0 "fps 24 to 25" -- "$cli" fps --from 24 --to 25 "$work/four.srt"
expect_times "$work/out" "24 to 25" "00:00:00,960 --> 00:00:01,920" "00:00:02,880 --> 00:00:03,840" \
    "00:00:04,800 --> 00:00:05,760" "00:00:07,680 --> 00:00:08,640"
expect_exit 0 "fps from ntsc-film in a range" -- "$cli" fps --from ntsc-film --to 25 --range 2:2 "$work/four.srt"
expect_times "$work/out" "ntsc-film to 25 on subtitle 2" "00:00:01,000 --> 00:00:02,000" "00:00:02,877 --> 00:00:03,836" \
    "00:00:05,000 --> 00:00:06,000" "00:00:08,000 --> 00:00:09,000"
# 23.976 names 24000/1001 exactly; the decimal written out is taken as written, 7 ms off at 2 h
srt "$work/two-hours.srt" "02:00:00,000 02:00:01,000 late"
expect_exit 0 "fps from 23.976" -- "$cli" fps --from 23.976 --to 25 "$work/two-hours.srt"
expect_times "$work/out" "23.976 is 24000/1001" "01:55:05,095 --> 01:55:06,054"
expect_exit 0 "fps from the decimal 23.9760" -- "$cli" fps --from 23.9760 --to 25 "$work/two-hours.srt"
expect_times "$work/out" "23.9760 as written" "01:55:05,088 --> 01:55:06,047"
expect_exit 3 "fps between 29.97 and ntsc" -- "$cli" fps --from 29,97 --to ntsc "$work/four.srt"

srt "$work/long.srt" "00:00:01,000 00:00:02,000 early" "596:00:00,000 596:00:01,000 late"
expect_exit 3 "fps past the largest time" -- "$cli" fps --from 25 --to 24 "$work/long.srt" -o "$work/refused.srt"
expect_line "$work/err" "The new start of subtitle 2 would fall past 596:31:23,647, the largest time a subtitle can have; nothing was changed." \
    "past the limit refusal"
[ ! -e "$work/refused.srt" ] || fail "a refused fps wrote a file"
expect_exit 3 "fps between equal rates" -- "$cli" fps --from 25 --to 25.000 "$work/four.srt"
expect_exit 2 "fps with a rate that is no number" -- "$cli" fps --from 25fps --to 24 "$work/four.srt"
expect_exit 2 "fps with a zero rate" -- "$cli" fps --from 25 --to 0 "$work/four.srt"
expect_exit 2 "fps without --to" -- "$cli" fps --from 25 "$work/four.srt"
expect_exit 2 "fps with --from twice" -- "$cli" fps --from 25 --from 24 --to 25 "$work/four.srt"

expect_exit 0 "help" -- "$cli" --help
for command in sync fps; do
    expect_contains "$work/out" "  $command --" "help names $command"
done

# ---- saves that queue and survive a kill ----------------------------------------------------------

# "--" ends the options: a file whose name begins with a minus
cp "$fixtures/basic.srt" "$work/-lead.srt"
(cd "$work" && expect_exit 0 "a file name after --" -- "$cli" check -- -lead.srt) || fail "check -- -lead.srt"
expect_exit 2 "an option after -- is a file name" -- "$cli" check "$fixtures/basic.srt" -- --force

# A copy onto a hard-linked file killed while it rewrites it in place (the file size limit
# ends it at 100 KiB of the new text): the old text waits beside it, is named, and comes back.
for k in $(seq 1 3000); do printf '%d\r\n00:00:01,000 --> 00:00:02,000\r\nline %d of the new text\r\n\r\n' "$k" "$k"; done >"$work/big.srt"
printf '1\r\n00:00:01,000 --> 00:00:02,000\r\nold text\r\n\r\n' >"$work/linked.srt"
ln "$work/linked.srt" "$work/twin.srt"
cp "$work/linked.srt" "$work/linked-old.srt"
(ulimit -f 100; exec "$cli" copy "$work/big.srt" -o "$work/linked.srt") 2>/dev/null
[ "$?" -gt 128 ] || fail "the copy under a file size limit was not ended by it"
cmp -s "$work/linked.srt.vorka-backup" "$work/linked-old.srt" || fail "no copy of the old text beside a killed save"
expect_exit 0 "check after a killed save" -- "$cli" check "$work/linked.srt"
expect_contains "$work/out" "a save was interrupted; the text from before it is in $work/linked.srt.vorka-backup" "check names the copy"
expect_exit 3 "a command reading a file whose save was killed" -- "$cli" copy "$work/linked.srt" -o "$work/from-killed.srt"
expect_contains "$work/err" "vorka-srt-cli restore $work/linked.srt puts it back" "the refusal says how to restore"
[ ! -e "$work/from-killed.srt" ] || fail "a file whose save was killed was copied without --force"
cp "$work/linked.srt" "$work/killed.srt"
expect_exit 1 "a save in place while the copy waits" -- "$cli" copy "$fixtures/basic.srt" -o "$work/linked.srt"
expect_contains "$work/err" "$work/linked.srt.vorka-backup" "the refused save names the copy"
cmp -s "$work/linked.srt" "$work/killed.srt" || fail "a refused save changed the file"
expect_exit 0 "restore" -- "$cli" restore "$work/linked.srt"
cmp -s "$work/linked.srt" "$work/linked-old.srt" || fail "restore did not bring the old text back"
cmp -s "$work/twin.srt" "$work/linked-old.srt" || fail "restore did not reach the other hard link"
[ ! -e "$work/linked.srt.vorka-backup" ] || fail "restore left the copy"
expect_exit 3 "restore with nothing to restore" -- "$cli" restore "$work/linked.srt"

# ---- lint ---------------------------------------------------------------------------------------

srt "$work/lint.srt" "00:00:01,000 00:00:01,300 Hi" "00:00:02,000 00:00:04,500 Hello" \
    "00:00:04,000 00:00:06,000 There"
expect_exit 3 "lint finds what breaks the rules" -- "$cli" lint "$work/lint.srt"
expect_contains "$work/out" "subtitle 1: too-short: shown 0.300 s, under 0.700 s" "lint too short"
expect_contains "$work/out" "subtitle 2: overlap: ends 0.500 s after the next one starts" "lint overlap"
expect_contains "$work/out" "2 findings in 3 subtitles" "lint summary"
expect_exit 3 "lint as JSON" -- "$cli" lint --json "$work/lint.srt"
expect_contains "$work/out" '{"subtitle": 1, "rule": "too-short", "figure": 300, "limit": 700' "lint JSON finding"
expect_exit 0 "a clean file under the lenient preset" -- "$cli" lint --preset lenient "$fixtures/basic.srt"
expect_contains "$work/out" "0 findings in 3 subtitles" "lint clean"
printf 'preset = lenient\nminimum-duration-ms = 2000\n' >"$work/house.rules"
expect_exit 3 "a rules file's limit over its preset" -- "$cli" lint --rules "$work/house.rules" "$fixtures/basic.srt"
expect_contains "$work/out" "under 2.000 s" "lint rules file"
printf 'max-cps = 17\n' >"$work/bad.rules"
expect_exit 1 "a bad rules file" -- "$cli" lint --rules "$work/bad.rules" "$fixtures/basic.srt"
expect_contains "$work/err" "line 1: unknown key \"max-cps\"" "bad rules file named"
expect_exit 1 "a missing rules file" -- "$cli" lint --rules "$work/none.rules" "$fixtures/basic.srt"
expect_exit 2 "an unknown preset" -- "$cli" lint --preset cinema "$fixtures/basic.srt"
expect_exit 2 "a preset and a rules file" -- "$cli" lint --preset lenient --rules "$work/house.rules" "$fixtures/basic.srt"
expect_exit 0 "fix what lint found" -- "$cli" fix "$work/lint.srt" -o "$work/fixed.srt"
expect_times "$work/fixed.srt" "fix lengthens into free time and ends an overlap at the next start" \
    "00:00:01,000 --> 00:00:01,700" "00:00:02,000 --> 00:00:04,000" "00:00:04,000 --> 00:00:06,000"
expect_contains "$work/err" "fixed 2, left 0" "fix says what it did"
expect_exit 0 "a fixed file passes lint" -- "$cli" lint "$work/fixed.srt"
expect_exit 0 "fix only one rule" -- "$cli" fix --only too-short "$work/lint.srt" -o "$work/fixed.srt"
expect_times "$work/fixed.srt" "fix --only too-short leaves the overlap" \
    "00:00:01,000 --> 00:00:01,700" "00:00:02,000 --> 00:00:04,500" "00:00:04,000 --> 00:00:06,000"
expect_contains "$work/err" "left subtitle 2: overlap" "fix names what it left"
expect_exit 2 "fix an unknown rule" -- "$cli" fix --only too-loud "$work/lint.srt" -o "$work/fixed.srt"
rm -f "$work/nothing.srt"
expect_exit 3 "fix a clean file" -- "$cli" fix "$work/fixed.srt" --only too-short -o "$work/nothing.srt"
[ ! -e "$work/nothing.srt" ] || fail "fix with nothing to fix wrote a file"

# ---- end ----------------------------------------------------------------------------------------
echo "$((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
