#!/usr/bin/env bash
# Syncs generated spoken films with the batch tool: autosync_cli.sh CLI GENERATOR FILMS
# The films are made once into FILMS (under the build folder) and kept for later runs.
set -u
cli="$1"
generator="$2"
films="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache"
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

make_film() {
    local name="$1"
    shift
    "$generator" "$films/$name" "$@" >/dev/null || { echo "cannot generate $name" >&2; exit 1; }
}
make_film small --seconds 55 --noise 0.05 --seed 7
make_film music --seconds 40 --music 0.15 --noise 0.02 --seed 10
make_film quiet --seconds 20 --no-speech --seed 8
make_film mute --seconds 20 --no-audio --seed 9
make_film effects --seconds 55 --music 0.2 --noise 0.03 --no-speech --seed 3
head -c 4096 "$films/small/film.mp4" >"$work/broken.mp4"

# share_within RESULT.srt TRUTH.tsv MS: the share (in percent) of subtitles whose start lies
# within MS of the voice's true start.
share_within() {
    awk -v tolerance="$3" '
        NR == FNR { truth[FNR] = $2; next }
        /-->/ { split($1, t, /[:,]/); start = ((t[1] * 60 + t[2]) * 60 + t[3]) * 1000 + t[4]; n++
                d = start - truth[n]; if (d < 0) d = -d; if (d <= tolerance) near++ }
        END { if (n == 0) print 0; else printf "%d\n", 100 * near / n }' "$2" "$1"
}

# expect CODE DESCRIPTION -- COMMAND...
expect() {
    local code="$1" what="$2"
    shift 3
    "$@" >"$work/out" 2>"$work/err"
    local got=$?
    [ "$got" -eq "$code" ] || fail "$what: exit $got, expected $code; stderr: $(head -c 400 "$work/err")"
}

small="$films/small"
for kind in offset rate breaks; do
    rm -f "$work/$kind.srt"
    expect 0 "sync $kind" -- "$cli" autosync --video "$small/film.mp4" "$small/$kind.srt" -o "$work/$kind.srt"
    share=$(share_within "$work/$kind.srt" "$small/truth.tsv" 100)
    [ "$share" -ge 90 ] || fail "$kind: only $share% of subtitles within 100 ms; $(cat "$work/err")"
    grep -q "^score: " "$work/err" || fail "$kind: no score on standard error: $(cat "$work/err")"
    if [ "$kind" = offset ] && grep -q "read from the cache" "$work/err"; then
        fail "the first sync read an empty cache"
    fi
done
grep -c "^subtitles " "$work/err" | grep -qx 3 || fail "breaks: expected three segments: $(cat "$work/err")"
ls "$XDG_CACHE_HOME"/vorka-srt/*.speech >/dev/null 2>&1 || fail "the film's speech was not cached"

# The second sync of the same film reads the cache and gives the same result.
expect 0 "sync from the cache" -- "$cli" autosync --video "$small/film.mp4" "$small/breaks.srt" -o "$work/again.srt"
cmp -s "$work/again.srt" "$work/breaks.srt" || fail "the cached sync differs"
grep -q "read from the cache" "$work/err" || fail "the second sync decoded again: $(cat "$work/err")"

# --no-cache decodes afresh and leaves the cache as it was.
before=$(ls -l --time-style=full-iso "$XDG_CACHE_HOME"/vorka-srt)
expect 0 "sync without the cache" -- "$cli" autosync --no-cache --video "$small/film.mp4" "$small/breaks.srt" -o "$work/fresh.srt"
cmp -s "$work/fresh.srt" "$work/breaks.srt" || fail "the sync without the cache differs"
! grep -q "read from the cache" "$work/err" || fail "--no-cache read the cache"
[ "$(ls -l --time-style=full-iso "$XDG_CACHE_HOME"/vorka-srt)" = "$before" ] || fail "--no-cache changed the cache"

# Speech made up in the cache entry (6 s of it at the start) is seen, noted, dropped and found
# again: the result is the same as from the film.
for entry in "$XDG_CACHE_HOME"/vorka-srt/*.speech; do
    size=$(stat -c %s "$entry")
    printf 'd%.0s' $(seq 600) | dd of="$entry" bs=1 seek=$((size - 2000)) conv=notrunc status=none
done
expect 0 "sync over a damaged cache" -- "$cli" autosync --video "$small/film.mp4" "$small/breaks.srt" -o "$work/mended.srt"
cmp -s "$work/mended.srt" "$work/breaks.srt" || fail "the sync over a damaged cache differs"
grep -q "was damaged" "$work/err" || fail "the damaged cache entry was not noted: $(cat "$work/err")"
expect 0 "sync after the mend" -- "$cli" autosync --video "$small/film.mp4" "$small/breaks.srt" -o "$work/again.srt"
grep -q "read from the cache" "$work/err" || fail "the mended entry was not kept: $(cat "$work/err")"

expect 0 "clearing the cache" -- "$cli" clear-cache
[ -z "$(ls -A "$XDG_CACHE_HOME"/vorka-srt)" ] || fail "clear-cache left $(ls "$XDG_CACHE_HOME"/vorka-srt)"

# The audio analysis is a library of its own, loaded only by a sync to a film.
! ldd "$cli" | grep -E "libav|webrtc" || fail "the batch tool links FFmpeg or WebRTC"
LD_DEBUG=files "$cli" autosync --reference "$small/truth.srt" "$small/breaks.srt" -o "$work/loads.srt" 2>"$work/loads"
! grep -q "vorka-analysis" "$work/loads" || fail "a sync to a reference loaded the audio analysis"
LD_DEBUG=files "$cli" autosync --video "$small/film.mp4" "$small/breaks.srt" -o "$work/loads.srt" 2>"$work/loads"
grep -q "vorka-analysis" "$work/loads" || fail "a sync to a film did not load the audio analysis where expected"

# A score under the dialogue: the detector alone would hear speech everywhere.
expect 0 "sync over music" -- "$cli" autosync --video "$films/music/film.mp4" "$films/music/breaks.srt" -o "$work/music.srt"
share=$(share_within "$work/music.srt" "$films/music/truth.tsv" 100)
[ "$share" -ge 90 ] || fail "music: only $share% within 100 ms; $(cat "$work/err")"

expect 0 "sync to a reference" -- "$cli" autosync --reference "$small/truth.srt" "$small/breaks.srt" -o "$work/reference.srt"
share=$(share_within "$work/reference.srt" "$small/truth.tsv" 100)
[ "$share" -ge 90 ] || fail "reference: only $share% within 100 ms"

expect 0 "one offset only" -- "$cli" autosync --no-breaks --video "$small/film.mp4" "$small/offset.srt"
[ "$(grep -c "^subtitles " "$work/err")" -eq 1 ] || fail "--no-breaks gave more than one segment: $(cat "$work/err")"
[ "$(share_within "$work/out" "$small/truth.tsv" 100)" -ge 90 ] || fail "--no-breaks result to standard output is off"

# A film whose first audio track is music and effects, its second the dialogue: each track is
# tried and the dialogue's fit kept and named; --track takes one alone.
ffmpeg -hide_banner -loglevel error -nostdin -y -i "$small/film.mp4" -i "$films/effects/film.mp4" -map 0:v -map 1:a -map 0:a -c copy \
    -metadata:s:a:0 language=eng -metadata:s:a:0 "title=Music and effects" -metadata:s:a:1 language=eng \
    -metadata:s:a:1 title=Dialogue "$work/two.mkv" || fail "cannot make the film with two audio tracks"
expect 0 "sync to a film with two audio tracks" -- "$cli" autosync --video "$work/two.mkv" "$small/offset.srt" -o "$work/two.srt"
[ "$(share_within "$work/two.srt" "$small/truth.tsv" 100)" -ge 90 ] || fail "two tracks: the result is off: $(cat "$work/err")"
grep -q "^audio: track 2 of 2 (eng, “Dialogue”, aac 2 channels)$" "$work/err" || fail "two tracks: the track used is not named: $(cat "$work/err")"
grep -Eq "^track 1 of 2 \(eng, “Music and effects”, aac 2 channels\): (no speech|refused)" "$work/err" \
    || fail "two tracks: the first track's verdict is not given: $(cat "$work/err")"
expect 0 "the second track again" -- "$cli" autosync --video "$work/two.mkv" "$small/offset.srt" -o "$work/again.srt"
grep -q "read from the cache" "$work/err" || fail "two tracks: the second run decoded again: $(cat "$work/err")"
expect 0 "the second track alone" -- "$cli" autosync --track 2 --video "$work/two.mkv" "$small/offset.srt" -o "$work/second.srt"
cmp -s "$work/second.srt" "$work/two.srt" || fail "--track 2 differs from the track chosen"
! grep -q "^track 1" "$work/err" || fail "--track 2 tried track 1: $(cat "$work/err")"
expect 3 "the music track alone" -- "$cli" autosync --track 1 --video "$work/two.mkv" "$small/offset.srt" -o "$work/first.srt"
[ ! -e "$work/first.srt" ] || fail "the music track's fit was written"
expect 1 "a track the film lacks" -- "$cli" autosync --track 3 --video "$work/two.mkv" "$small/offset.srt"
grep -q "has 2 audio track(s); there is no track 3" "$work/err" || fail "track 3: $(cat "$work/err")"
for bad in 0 two -1; do
    expect 2 "--track $bad" -- "$cli" autosync --track "$bad" --video "$work/two.mkv" "$small/offset.srt"
done
expect 2 "--track with a reference" -- "$cli" autosync --track 1 --reference "$small/truth.srt" "$small/offset.srt"

# Sound that cannot be heard is told, where and how long, and the subtitles over it move with
# the rest: a copy cut off at half its bytes, and one with a tenth of its bytes overwritten.
ffmpeg -hide_banner -loglevel error -nostdin -y -i "$small/film.mp4" -c copy "$work/whole.mkv"
head -c $(($(stat -c %s "$work/whole.mkv") / 2)) "$work/whole.mkv" >"$work/cut.mkv"
ffmpeg -hide_banner -loglevel error -nostdin -y -i "$small/film.mp4" -c copy "$work/damaged.ts"
size=$(stat -c %s "$work/damaged.ts")
head -c $((size / 10)) /dev/zero | tr '\0' '\377' | dd of="$work/damaged.ts" bs=1 seek=$((size * 4 / 10)) conv=notrunc status=none
for film in cut.mkv damaged.ts; do
    expect 0 "sync to $film" -- "$cli" autosync --no-cache --video "$work/$film" "$small/offset.srt" -o "$work/lost.srt"
    [ "$(share_within "$work/lost.srt" "$small/truth.tsv" 100)" -ge 90 ] || fail "$film: the result is off: $(cat "$work/err")"
    [ "$(grep -c "^subtitles " "$work/err")" -eq 1 ] || fail "$film: the lost sound made a segment of its own: $(cat "$work/err")"
    case "$film" in
    cut.mkv) told="the sound ends at 00:00:2[0-9],[0-9]*, [0-9.]* s before the film does" ;;
    *) told="[0-9.]* s of the sound from 00:00:[0-9,]* could not be decoded" ;;
    esac
    grep -q "^vorka-srt-cli: $work/$film: $told" "$work/err" || fail "$film: what was not heard is not told: $(cat "$work/err")"
done

# Films that cannot be synced: clear messages, nothing written.
expect 3 "a film without speech" -- "$cli" autosync --video "$films/quiet/film.mp4" "$small/truth.srt" -o "$work/none1.srt"
grep -q "no speech was found in" "$work/err" || fail "no speech: $(cat "$work/err")"
expect 1 "a video without audio" -- "$cli" autosync --video "$films/mute/film.mp4" "$small/truth.srt" -o "$work/none2.srt"
grep -q "has no audio track" "$work/err" || fail "no audio: $(cat "$work/err")"
expect 1 "a broken file" -- "$cli" autosync --video "$work/broken.mp4" "$small/truth.srt" -o "$work/none3.srt"
grep -q "cannot open $work/broken.mp4" "$work/err" || fail "broken: $(cat "$work/err")"
for k in 1 2 3; do
    [ ! -e "$work/none$k.srt" ] || fail "a failed sync wrote none$k.srt"
done

# The subtitles of another film: refused, with the reason, unless --force says otherwise.
expect 3 "subtitles of another film" -- "$cli" autosync --video "$films/music/film.mp4" "$small/truth.srt" -o "$work/other.srt"
grep -q "^refused: " "$work/err" || fail "another film's subtitles: no reason given: $(cat "$work/err")"
grep -q "^evidence: " "$work/err" || fail "another film's subtitles: no evidence given: $(cat "$work/err")"
[ ! -e "$work/other.srt" ] || fail "a refused fit was written"
expect 0 "a refused fit forced" -- "$cli" autosync --force --video "$films/music/film.mp4" "$small/truth.srt" -o "$work/other.srt"
grep -q "^refused: " "$work/err" && grep -q "applied all the same" "$work/err" || fail "--force did not say why: $(cat "$work/err")"
[ -s "$work/other.srt" ] || fail "--force wrote nothing"

expect 2 "neither film nor reference" -- "$cli" autosync "$small/truth.srt"
expect 2 "both film and reference" -- "$cli" autosync --video "$small/film.mp4" --reference "$small/truth.srt" "$small/truth.srt"
expect 2 "a bad search radius" -- "$cli" autosync --max-offset ten --video "$small/film.mp4" "$small/truth.srt"
expect 2 "autosync's options on another command" -- "$cli" shift --by 00:00:01,000 --video "$small/film.mp4" "$small/truth.srt"

if [ "$failures" -ne 0 ]; then
    echo "$failures autosync checks failed" >&2
    exit 1
fi
echo "autosync checks passed"
