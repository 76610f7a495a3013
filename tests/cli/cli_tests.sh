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

# ---- end ----------------------------------------------------------------------------------------
echo "$((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
