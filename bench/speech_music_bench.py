#!/usr/bin/env python3
"""Scores speech detection under music on generated films whose voices are known, and prints per
case the precision (frames called speech that are in a voice), the recall (voice frames called
speech), the share of the film called speech and the median distance from a voice's start to
the start of the speech found there; for a track without speech only the share called counts.

  bench/speech_music_bench.py [--scores PATH] [--films DIR] [--seconds N] [--seed N] [--label TEXT]

The films (espeak-ng voices; scores made by sox: held chords, a plucked melody, drums, all three
as a band; stereo AAC or AC-3 5.1 with the voices in the centre) are made once by
scripts/make-speech-film.py into DIR (default build/bench-films/music) and kept; --seed picks
other voices, words and melodies. Each case is decoded afresh by speech_scores, as the sync
decodes it.
"""
import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

# name, generator options, whether the film has speech
CASES = [
    ("clean", ["--noise", "0.02"], True),
    ("clean_5.1", ["--noise", "0.02", "--surround"], True),
    ("chords_-5dB", ["--bed", "chords", "--bed-db", "-5"], True),
    ("melody_-5dB", ["--bed", "melody", "--bed-db", "-5"], True),
    ("drums_-5dB", ["--bed", "drums", "--bed-db", "-5"], True),
    ("band_-15dB", ["--bed", "band", "--bed-db", "-15"], True),
    ("band_-5dB", ["--bed", "band", "--bed-db", "-5"], True),
    ("band_0dB", ["--bed", "band", "--bed-db", "0"], True),
    ("band_-5dB_5.1", ["--bed", "band", "--bed-db", "-5", "--surround"], True),
    ("band_only", ["--bed", "band", "--no-speech"], False),
    ("drums_only", ["--bed", "drums", "--no-speech"], False),
    ("band_only_5.1", ["--bed", "band", "--no-speech", "--surround"], False),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--scores", default=os.path.join(ROOT, "build", "bin", "speech_scores"))
    parser.add_argument("--films", default=os.path.join(ROOT, "build", "bench-films", "music"))
    parser.add_argument("--seconds", type=float, default=120)
    parser.add_argument("--seed", type=int, default=40)
    parser.add_argument("--label", default="")
    args = parser.parse_args()
    generator = os.path.join(ROOT, "scripts", "make-speech-film.py")
    print("%s (%g s films, seeds from %d)" % (args.label, args.seconds, args.seed))
    print("%-15s %9s %7s %8s %7s %8s" % ("case", "precision", "recall", "called", "voiced", "onset-ms"))
    for seed, (name, options, spoken) in enumerate(CASES, args.seed):
        folder = os.path.join(args.films, "%s_%gs_%d" % (name, args.seconds, seed))
        subprocess.check_call([sys.executable, generator, folder, "--seconds", str(args.seconds), "--seed", str(seed)] + options,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        out = subprocess.check_output([args.scores, os.path.join(folder, "film.mp4"), os.path.join(folder, "truth.tsv")], text=True)
        values = dict(zip(out.split()[::2], out.split()[1::2]))
        if spoken:
            print("%-15s %9s %7s %8s %7s %8s" % (name, values["precision"], values["recall"], values["called"], values["voiced"],
                                                 values["onset-ms"]))
        else:
            print("%-15s %9s %7s %8s %7s" % (name, "-", "-", values["called"], "0.0"))
        sys.stdout.flush()
    return 0


if __name__ == "__main__":
    sys.exit(main())
