#!/usr/bin/env python3
"""Writes a test film whose speech is known to the millisecond, with its true subtitles and
distorted copies of them, for checking automatic sync.

espeak-ng speaks each line; the clip's leading and trailing silence is cut so a subtitle starts
where the voice starts; the clips are laid on a timeline at the subtitles' times, optionally over
pink noise, a synthetic chord bed or a score made by sox, and ffmpeg muxes them with a plain
test picture.

  make-speech-film.py OUT_DIR [--seconds N] [--seed N] [--noise AMPLITUDE] [--music AMPLITUDE] [--no-speech]
                              [--no-audio] [--clips N] [--dense] [--name film.mp4]
                              [--bed chords|melody|drums|band --bed-db DB] [--surround]

--bed lays a score under the voices at DB relative to the voices' own level (-5: the score 5 dB
below the speech): sustained chords, a plucked melody in eighth notes, a drum kit, or all three
(a band). --surround writes AC-3 5.1 with the voices in the centre and the score in the other
four full channels; otherwise the sound is stereo with everything in both channels.

Writes into OUT_DIR: the film, truth.srt (the times the voice starts and ends, plus a tail),
offset.srt (every line 3.47 s late), rate.srt (timed for a 25 fps copy of a 23.976 fps film),
breaks.srt (two breaks: the middle third 12.3 s later, the last third 6.8 s earlier, on top of a
1.2 s offset) and truth.tsv (index, start and end of the voice in ms) for comparisons. Existing outputs are kept.
"""
import argparse
import array
import os
import random
import subprocess
import sys
import tempfile
import wave

RATE = 22050  # espeak-ng's own rate; ffmpeg resamples the whole timeline once
WORDS = ("river stone window seven orange travel morning quiet paper garden silver engine "
         "listen yellow harbour minute doctor winter bridge candle forest market simple "
         "captain letter planet thunder basket pocket rabbit golden island mirror number "
         "station ticket velvet wonder zebra anchor blanket cotton dinner follow gentle "
         "hollow jacket kitchen lemon marble needle ocean pepper puzzle saddle tunnel").split()


def time_code(ms):
    ms = max(0, int(round(ms)))
    return "%02d:%02d:%02d,%03d" % (ms // 3600000, ms // 60000 % 60, ms // 1000 % 60, ms % 1000)


def write_srt(path, spans, texts):
    with open(path, "w", encoding="utf-8", newline="") as out:
        for k, ((start, end), text) in enumerate(zip(spans, texts), 1):
            out.write("%d\r\n%s --> %s\r\n%s\r\n\r\n" % (k, time_code(start), time_code(end), text))


def speak(text, folder):
    path = os.path.join(folder, "clip.wav")
    subprocess.run(["espeak-ng", "-s", "165", "-w", path, text], check=True)
    with wave.open(path) as clip:
        samples = array.array("h", clip.readframes(clip.getnframes()))
    loud = 400
    first = 0
    while first < len(samples) and abs(samples[first]) < loud:
        first += 1
    last = len(samples)
    while last > first and abs(samples[last - 1]) < loud:
        last -= 1
    return samples[first:last]


NOTES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def hertz(note):
    """A note name such as A3 or C5 as a frequency."""
    return 440.0 * 2 ** ((NOTES[note[0]] + 12 * (int(note[1:]) + 1) - 69) / 12)


def sox(*arguments):
    # -R: the noise and the dither seeded the same every time, so one seed always makes one film.
    subprocess.run(["sox", "-R"] + [str(a) for a in arguments], check=True)


def concatenate(paths, out):
    sox(*paths, out)
    return out


def bed_pattern(kind, folder, rng):
    """Eight seconds of score at 120 beats a minute (four bars), as a mono wav at RATE."""
    def path(name):
        return os.path.join(folder, name + ".wav")
    tone = ["-n", "-r", RATE, "-c", 1]
    if kind == "chords":
        # Held chords of a pop progression, two seconds each: steady harmonics.
        parts = []
        for k, chord in enumerate((("A3", "C4", "E4", "A4"), ("F3", "A3", "C4", "F4"), ("C3", "G3", "C4", "E4"), ("G3", "B3", "D4", "G4"))):
            voices = path("voices%d" % k)
            sox("-n", "-r", RATE, "-c", len(chord), voices, "synth", 2, *[x for n in chord for x in ("sawtooth", "%.2f" % hertz(n))])
            parts.append(path("chord%d" % k))
            sox(voices, parts[-1], "remix", "-", "lowpass", 2500, "fade", "q", 0.05, 2, 0.3)
        return concatenate(parts, path("chords"))
    if kind == "melody":
        # Plucked eighth notes over an octave and a half of A minor's pentatonic, now and then a rest.
        scale = ["A4", "C5", "D5", "E5", "G5", "A5", "C6", "D6"]
        parts = []
        for k in range(32):
            parts.append(path("note%d" % k))
            if rng.random() < 0.12:
                sox(*tone, parts[-1], "trim", 0, 0.25)
            else:
                sox(*tone, parts[-1], "synth", 0.25, "pluck", "%.2f" % hertz(rng.choice(scale)))
        return concatenate(parts, path("melody"))
    if kind == "drums":
        # Kick on one and three, snare on two and four, closed hi-hat on every eighth.
        sox(*tone, path("kick"), "synth", 0.25, "sine", "120:45", "fade", "q", 0, 0.25, 0.22)
        sox(*tone, path("snare"), "synth", 0.25, "whitenoise", "gain", -6, "highpass", 250, "lowpass", 7000, "fade", "t", 0, 0.25, 0.23, "gain", 2)
        sox(*tone, path("hat"), "synth", 0.25, "whitenoise", "gain", -6, "highpass", 7000, "fade", "t", 0, 0.25, 0.24, "gain", -4)
        sox("-m", path("kick"), path("hat"), path("kickhat"))
        sox("-m", path("snare"), path("hat"), path("snarehat"))
        bar = [path(n) for n in ("kickhat", "hat", "snarehat", "hat", "kickhat", "hat", "snarehat", "hat")]
        return concatenate(bar * 4, path("drums"))
    if kind == "band":
        parts = [bed_pattern(k, folder, rng) for k in ("chords", "melody", "drums")]
        sox("-m", "-v", 0.5, parts[0], "-v", 0.6, parts[1], "-v", 0.8, parts[2], path("band"))
        return path("band")
    raise ValueError("unknown bed: " + kind)


def read_mono(path):
    raw = subprocess.run(["sox", "-R", path, "-t", "raw", "-r", str(RATE), "-b", "16", "-e", "signed", "-c", "1", "-"],
                         check=True, stdout=subprocess.PIPE).stdout
    return array.array("h", raw)


def rms(samples):
    return (sum(x * x for x in samples) / max(1, len(samples))) ** 0.5


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--seconds", type=float, default=50)
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--noise", type=float, default=0.0)
    parser.add_argument("--music", type=float, default=0.0, help="amplitude of a synthetic chord bed under the speech")
    parser.add_argument("--no-speech", action="store_true")
    parser.add_argument("--no-audio", action="store_true")
    parser.add_argument("--clips", type=int, default=0, help="reuse this many spoken clips (speeds up long films)")
    parser.add_argument("--dense", action="store_true", help="talk with hardly a pause: gaps of 0.15 to 0.6 s")
    parser.add_argument("--name", default="film.mp4")
    parser.add_argument("--bed", choices=("chords", "melody", "drums", "band"), help="a score made by sox under the voices")
    parser.add_argument("--bed-db", type=float, default=-5.0, help="the score's level relative to the voices'")
    parser.add_argument("--surround", action="store_true", help="AC-3 5.1, the voices in the centre")
    args = parser.parse_args()

    os.makedirs(args.out, exist_ok=True)
    film = os.path.join(args.out, args.name)
    if os.path.exists(film) and os.path.getsize(film) > 0:
        return 0
    rng = random.Random(args.seed)
    total = int(args.seconds * RATE)
    timeline = array.array("h", bytes(2 * total))
    spans, texts, voices = [], [], []
    clips = []
    voiced_power, voiced_count = 0.0, 0
    with tempfile.TemporaryDirectory() as scratch:
        at = 1.5 + rng.random()
        while True:
            if args.clips and len(clips) >= args.clips:
                text, samples = clips[rng.randrange(len(clips))]
            else:
                text = " ".join(rng.choice(WORDS) for _ in range(rng.randint(3, 8)))
                samples = speak(text, scratch)
                clips.append((text, samples))
            begin = int(at * RATE)
            if begin + len(samples) >= total - RATE:
                break
            if not args.no_speech:
                timeline[begin:begin + len(samples)] = samples
            voiced_power += sum(x * x for x in samples)
            voiced_count += len(samples)
            voiced = len(samples) / RATE
            spans.append((at * 1000, (at + voiced + rng.uniform(0.2, 0.8)) * 1000))
            voices.append((at * 1000, (at + voiced) * 1000))
            texts.append(text)
            # Mostly dialogue pace, now and then a long quiet stretch.
            if args.dense:
                gap = rng.uniform(0.15, 0.6)
            else:
                gap = rng.uniform(0.4, 2.0) if rng.random() > 0.05 else rng.uniform(4, 8)
            at += voiced + gap
        raw = os.path.join(scratch, "speech.raw")
        with open(raw, "wb") as out:
            timeline.tofile(out)
        picture = ["-f", "lavfi", "-i", "color=c=gray:size=160x120:rate=10:duration=%g" % args.seconds]
        command = ["ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y"] + picture
        if not args.no_audio:
            command += ["-f", "s16le", "-ar", str(RATE), "-ac", "1", "-i", raw]
            beds = []
            if args.noise > 0:
                beds.append("anoisesrc=color=pink:amplitude=%g:sample_rate=%d:duration=%g:seed=%d"
                            % (args.noise, RATE, args.seconds, args.seed))
            if args.music > 0:
                # Three voices of a chord that changes every 0.6 s, with a plucked envelope: a
                # stand-in for a score under the dialogue.
                chord = "+".join("sin(2*PI*t*%s*pow(2,floor(mod(t/0.6*%d,7))/12))" % (base, step)
                                 for base, step in (("220", 3), ("277.2", 5), ("329.6", 2)))
                beds.append("aevalsrc=exprs='%g*(%s)/3*(0.5+0.5*exp(-3*mod(t,0.6)))':s=%d:d=%g"
                            % (args.music, chord, RATE, args.seconds))
            for bed in beds:
                command += ["-f", "lavfi", "-i", bed]
            if args.bed:
                pattern = bed_pattern(args.bed, scratch, rng)
                level = rms(read_mono(pattern))
                score = os.path.join(scratch, "score.wav")
                sox(pattern, score, "repeat", int(args.seconds // 8) + 1, "trim", 0, args.seconds)
                speech_level = (voiced_power / max(1, voiced_count)) ** 0.5
                command += ["-i", score]
                beds.append("score")
            # Input 1 is the voices, the beds follow; a score is turned to its level here.
            labels = ["[%d:a]" % k for k in range(2, len(beds) + 2)]
            graph = []
            if args.bed:
                graph.append("%svolume=%g[score]" % (labels[-1], speech_level * 10 ** (args.bed_db / 20) / level))
                labels[-1] = "[score]"
            if args.surround:
                # The voices in the centre with a little of the score; the score in the four others.
                if labels:
                    graph.append("%samix=inputs=%d:normalize=0,asplit[side][bleed]" % ("".join(labels), len(labels)))
                    graph.append("[bleed]volume=0.33[under]")
                    graph.append("[1:a][under]amix=inputs=2:normalize=0[centre]")
                else:
                    graph.append("[1:a]asplit[centre][quiet]")
                    graph.append("[quiet]volume=0[side]")
                graph.append("[centre]aformat=sample_fmts=fltp:channel_layouts=mono[c]")
                graph.append("[side]aformat=sample_fmts=fltp:channel_layouts=mono[s]")
                graph.append("[c][s]amerge=inputs=2,pan=5.1|FL=c1|FR=c1|FC=c0|LFE=0*c0|BL=c1|BR=c1[a]")
                command += ["-filter_complex", ";".join(graph), "-map", "0:v", "-map", "[a]",
                            "-c:a", "ac3", "-b:a", "384k", "-ar", "48000"]
            else:
                if labels:
                    graph.append("[1:a]%samix=inputs=%d:normalize=0[a]" % ("".join(labels), len(labels) + 1))
                    command += ["-filter_complex", ";".join(graph), "-map", "0:v", "-map", "[a]"]
                command += ["-c:a", "aac", "-b:a", "96k", "-ar", "48000", "-ac", "2"]
        command += ["-c:v", "libx264", "-preset", "ultrafast", "-g", "50", "-pix_fmt", "yuv420p", "-t", "%g" % args.seconds,
                    film + ".part.mp4"]
        subprocess.run(command, check=True)
        os.replace(film + ".part.mp4", film)

    write_srt(os.path.join(args.out, "truth.srt"), spans, texts)
    write_srt(os.path.join(args.out, "offset.srt"), [(s + 3470, e + 3470) for s, e in spans], texts)
    fps = 25 / (24000 / 1001)
    write_srt(os.path.join(args.out, "rate.srt"), [(s * fps, e * fps) for s, e in spans], texts)
    third = max(1, len(spans) // 3)
    shifted = []
    for k, (s, e) in enumerate(spans):
        extra = 1200 + (12300 if third <= k < 2 * third else -6800 if k >= 2 * third else 0)
        shifted.append((s + extra, e + extra))
    write_srt(os.path.join(args.out, "breaks.srt"), shifted, texts)
    with open(os.path.join(args.out, "truth.tsv"), "w") as out:
        for k, (s, e) in enumerate(voices, 1):
            out.write("%d\t%d\t%d\n" % (k, round(s), round(e)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
