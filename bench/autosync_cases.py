#!/usr/bin/env python3
"""Syncs generated spoken films, each under subtitles distorted in the ways that trip a sync up,
and prints per case: the share of lines within 100 ms of the voice, the worst line, whether the
fit was refused, wall and processor time and peak memory; beside each film, the same for
decoding its sound with one ffmpeg thread.

  bench/autosync_cases.py [--cli PATH] [--films DIR] [--long] [--music] [--label TEXT]

The films (10 minutes at a usual pace, 10 minutes of dense dialogue, with --long also 2 hours,
with --music also 10 minutes over a band 5 dB below the voices, in stereo and in 5.1)
are made once by scripts/make-speech-film.py into DIR (default build/bench-films) and kept.
Every run decodes afresh (--no-cache). A case whose subtitles lack a stretch of the film (an
insert) leaves out the lines of that stretch; the lines after it are shifted back over it.
A subtitle file of another film must be refused.
"""
import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def time_code(ms):
    ms = max(0, int(round(ms)))
    return "%02d:%02d:%02d,%03d" % (ms // 3600000, ms // 60000 % 60, ms // 1000 % 60, ms % 1000)


def read_film(folder):
    """The subtitles' spans from truth.srt and the voices' starts from truth.tsv."""
    spans = []
    with open(os.path.join(folder, "truth.srt"), encoding="utf-8") as srt:
        for line in srt:
            if "-->" in line:
                start, end = (part.strip() for part in line.split("-->"))
                spans.append(tuple(parse(t) for t in (start, end)))
    voices = []
    with open(os.path.join(folder, "truth.tsv")) as tsv:
        for line in tsv:
            voices.append(int(line.split()[1]))
    return spans, voices


def parse(text):
    h, m, rest = text.split(":")
    s, ms = rest.split(",")
    return ((int(h) * 60 + int(m)) * 60 + int(s)) * 1000 + int(ms)


def cut(spans, voices, at_ms, length_ms, offset_ms):
    """Subtitles that lack the film's stretch [at, at + length): its lines left out, later ones back by length."""
    lines = []
    for (start, end), voice in zip(spans, voices):
        if at_ms <= start < at_ms + length_ms:
            continue
        back = length_ms if start >= at_ms + length_ms else 0
        lines.append((start - back + offset_ms, end - back + offset_ms, voice))
    return lines


def cases_for(spans, voices, length_ms, other):
    whole = [(s, e, v) for (s, e), v in zip(spans, voices)]
    cases = [("offset", [(s + 3470, e + 3470, v) for s, e, v in whole])]
    mid = length_ms // 2
    cases.append(("insert_100s", cut(spans, voices, mid, 100000, 1200)))
    cases.append(("longer_100s", [(s + (100000 if s >= mid else 0) + 800, e + (100000 if s >= mid else 0) + 800, v) for s, e, v in whole]))
    two = cut(spans, voices, length_ms * 2 // 3, 50000, 0)
    two = cut([(s, e) for s, e, _ in two], [v for _, _, v in two], length_ms // 3, 50000, -1300)
    cases.append(("two_inserts_50s", two))
    if length_ms >= 30 * 60000:
        cases.append(("insert_10min", cut(spans, voices, mid, 600000, 900)))
    cases.append(("rate_24_of_23976", [(s * 1000 / 1001 + 600, e * 1000 / 1001 + 600, v) for s, e, v in whole]))
    cases.append(("rate_23976_of_24", [(s * 1001 / 1000 - 400, e * 1001 / 1000 - 400, v) for s, e, v in whole]))
    if other:
        cases.append(("another_film", [(s, e, None) for s, e in other]))
    return cases


def write_srt(path, lines):
    with open(path, "w", encoding="utf-8") as out:
        for k, (start, end, _) in enumerate(lines, 1):
            out.write("%d\n%s --> %s\nline %d\n\n" % (k, time_code(start), time_code(end), k))


def measure(command, err_path):
    timing = err_path + ".time"
    with open(err_path, "w") as err:
        code = subprocess.call(["/usr/bin/time", "-f", "%e %U %S %M", "-o", timing] + command, stdout=subprocess.DEVNULL, stderr=err)
    with open(timing) as t:
        wall, user, system, peak = t.read().split()[-4:]
    return code, float(wall), float(user) + float(system), int(peak) / 1024


def result_starts(path):
    starts = []
    with open(path, encoding="utf-8") as srt:
        for line in srt:
            if "-->" in line:
                starts.append(parse(line.split("-->")[0].strip()))
    return starts


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", default=os.path.join(ROOT, "build", "bin", "vorka-srt-cli"))
    parser.add_argument("--films", default=os.path.join(ROOT, "build", "bench-films"))
    parser.add_argument("--long", action="store_true")
    parser.add_argument("--music", action="store_true")
    parser.add_argument("--label", default="")
    args = parser.parse_args()
    generator = os.path.join(ROOT, "scripts", "make-speech-film.py")
    films = [("10min", ["--seconds", "600", "--noise", "0.03", "--seed", "31"]),
             ("dense10", ["--seconds", "600", "--noise", "0.03", "--seed", "33", "--dense"])]
    if args.music:
        films.append(("band10", ["--seconds", "600", "--bed", "band", "--bed-db", "-5", "--seed", "35"]))
        films.append(("band10_51", ["--seconds", "600", "--bed", "band", "--bed-db", "-5", "--seed", "37", "--surround"]))
    if args.long:
        films.append(("2h", ["--seconds", "7200", "--clips", "300", "--noise", "0.03", "--seed", "21"]))
    for name, options in films:
        subprocess.check_call([sys.executable, generator, os.path.join(args.films, name)] + options, stdout=subprocess.DEVNULL)

    print("%s load average %s" % (args.label, open("/proc/loadavg").read().split()[:3]))
    print("%-8s %-17s %6s %6s %6s %7s %9s %8s" % ("film", "case", "<=100ms", "worst-s", "wall-s", "cpu-s", "peak-MB", "verdict"))
    with tempfile.TemporaryDirectory() as work:
        for index, (name, _) in enumerate(films):
            folder = os.path.join(args.films, name)
            film = os.path.join(folder, "film.mp4")
            spans, voices = read_film(folder)
            length = max(e for _, e in spans) + 2000
            other_name = films[(index + 1) % len(films)][0]
            other, _ = read_film(os.path.join(args.films, other_name))
            _, wall, cpu, peak = measure(["ffmpeg", "-nostdin", "-threads", "1", "-vn", "-i", film, "-ac", "1", "-ar", "16000", "-f", "null", "-"],
                                         os.path.join(work, "ffmpeg.err"))
            print("%-8s %-17s %6s %6s %6.1f %7.1f %9.0f %8s" % (name, "ffmpeg -threads 1", "-", "-", wall, cpu, peak, "-"))
            for case, lines in cases_for(spans, voices, length, other):
                source = os.path.join(work, case + ".srt")
                output = os.path.join(work, case + ".out.srt")
                write_srt(source, lines)
                if os.path.exists(output):
                    os.remove(output)
                err = os.path.join(work, "err")
                code, wall, cpu, peak = measure([args.cli, "autosync", "--no-cache", "--video", film, source, "-o", output], err)
                verdict = {0: "accepted", 3: "refused"}.get(code, "exit %d" % code)
                share, worst = "-", "-"
                if code == 0 and os.path.exists(output):
                    starts = result_starts(output)
                    errors = [abs(start - voice) for start, (_, _, voice) in zip(starts, lines) if voice is not None]
                    if errors:
                        share = "%.1f" % (100.0 * sum(1 for e in errors if e <= 100) / len(errors))
                        worst = "%.2f" % (max(errors) / 1000.0)
                print("%-8s %-17s %6s %6s %6.1f %7.1f %9.0f %8s" % (name, case, share, worst, wall, cpu, peak, verdict))
                sys.stdout.flush()
    return 0


if __name__ == "__main__":
    sys.exit(main())
