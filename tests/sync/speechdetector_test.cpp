#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "sync/speechdetector.h"

namespace vorka::sync {
namespace {

// Two seconds of a buzzing vowel-like sound (a 140 Hz pulse train, rising and falling) between
// stretches of faint hiss.
std::vector<std::int16_t> buzzBetweenHiss()
{
    std::mt19937 random(5);
    std::normal_distribution<double> hiss(0.0, 20.0);
    std::vector<std::int16_t> samples(16000 * 5);
    for (std::size_t k = 0; k < samples.size(); ++k) {
        const double t = static_cast<double>(k) / 16000.0;
        double value = hiss(random);
        if (t >= 1.5 && t < 3.5) {
            const double envelope = std::sin(std::numbers::pi * (t - 1.5) / 2.0);
            for (int harmonic = 1; harmonic <= 20; ++harmonic)
                value += envelope * 6000.0 / harmonic * std::sin(2 * std::numbers::pi * 140.0 * harmonic * t);
        }
        samples[k] = static_cast<std::int16_t>(std::clamp(value, -32768.0, 32767.0));
    }
    return samples;
}

TEST(SpeechDetector, decidesTheSameWhateverPiecesTheSoundArrivesIn)
{
    const auto samples = buzzBetweenHiss();
    SpeechDetector whole;
    whole.feed(samples.data(), samples.size());
    SpeechDetector pieces;
    const std::size_t sizes[] = {1, 37, 160, 159, 1000, 4801};
    for (std::size_t at = 0, k = 0; at < samples.size(); ++k) {
        const std::size_t size = std::min(sizes[k % std::size(sizes)], samples.size() - at);
        pieces.feed(samples.data() + at, size);
        at += size;
    }
    whole.finish();
    pieces.finish();
    ASSERT_EQ(whole.decisions().size(), samples.size() / 160);
    EXPECT_EQ(pieces.decisions(), whole.decisions());
    ASSERT_EQ(whole.measures().fluctuations().size(), whole.decisions().size());
    EXPECT_EQ(pieces.measures().fluctuations(), whole.measures().fluctuations());
    EXPECT_EQ(pieces.measures().shares(), whole.measures().shares());
    EXPECT_EQ(pieces.measures().voicing(), whole.measures().voicing());
}

// Two seconds of sound made by sample(t), measured; the median of each measure over the middle
// second, where the opening sees sound on both sides.
struct Medians {
    float share, voicing;
};

template<typename Sample>
Medians measured(Sample sample)
{
    FluctuationMeter meter;
    std::vector<std::int16_t> frame(FluctuationMeter::kFrameSamples);
    for (std::size_t k = 0; k < 200; ++k) {
        for (std::size_t i = 0; i < frame.size(); ++i)
            frame[i] = static_cast<std::int16_t>(std::clamp(sample(static_cast<double>(k * frame.size() + i) / 16000.0), -32768.0, 32767.0));
        meter.feed(frame.data());
    }
    meter.finish();
    const auto median = [](const std::vector<float> &values) {
        std::vector<float> middle(values.begin() + 50, values.begin() + 150);
        std::nth_element(middle.begin(), middle.begin() + 50, middle.end());
        return middle[50];
    };
    return {median(meter.shares()), median(meter.voicing())};
}

// A fifth whose partials meet exactly: partials a few hertz apart would beat, which is fluctuation.
TEST(FluctuationMeter, aHeldChordIsSteadyAVoiceGlidingThroughSyllablesFluctuatesAndNoiseHasNoPitch)
{
    const auto harmonics = [](double phase) {
        double value = 0.0;
        for (int harmonic = 1; harmonic <= 12; ++harmonic)
            value += std::sin(harmonic * phase) / harmonic;
        return value;
    };
    const Medians chord = measured([&](double t) {
        return 4000.0 * (harmonics(2 * std::numbers::pi * 220.0 * t) + harmonics(2 * std::numbers::pi * 330.0 * t));
    });
    // A voice at 120 to 160 Hz, its pitch and loudness rising and falling four times a second.
    const Medians voice = measured([&](double t) {
        const double phase = 2 * std::numbers::pi * (140.0 * t - 20.0 / (2 * std::numbers::pi * 4.0) * std::cos(2 * std::numbers::pi * 4.0 * t));
        return 8000.0 * (0.55 + 0.45 * std::sin(2 * std::numbers::pi * 4.0 * t)) * harmonics(phase);
    });
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0.0, 3000.0);
    const Medians hiss = measured([&](double) { return noise(random); });

    EXPECT_LT(chord.share, 0.02f);
    EXPECT_GT(voice.share, 0.2f);
    EXPECT_GT(voice.voicing, 0.7f);
    EXPECT_LT(hiss.voicing, 0.3f);
}

TEST(SpeechDetector, faintHissIsNeverSpeech)
{
    const auto samples = buzzBetweenHiss();
    SpeechDetector detector;
    detector.feed(samples.data(), samples.size());
    const auto &decisions = detector.decisions();
    for (std::size_t frame = 0; frame < 150; ++frame)
        EXPECT_EQ(decisions[frame], 0) << "frame " << frame;
    for (std::size_t frame = 360; frame < decisions.size(); ++frame)
        EXPECT_EQ(decisions[frame], 0) << "frame " << frame;
}

TEST(KeepAboveBackground, aVoiceMustStandOutFromTheSoundAroundIt)
{
    // Ten seconds the detector calls speech throughout: a steady bed at -30 dB, with two
    // stretches of a second at -27 dB and -18 dB.
    std::vector<float> energies(1000, -30.0f);
    std::fill(energies.begin() + 200, energies.begin() + 300, -27.0f);
    std::fill(energies.begin() + 600, energies.begin() + 700, -18.0f);
    const auto kept = keepAboveBackground(std::vector<std::uint8_t>(1000, 1), energies);
    std::vector<std::uint8_t> expected(1000, 0);
    std::fill(expected.begin() + 600, expected.begin() + 700, 1);
    EXPECT_EQ(kept, expected);
    // ... and a frame the detector did not call speech stays silence however loud.
    std::vector<std::uint8_t> none(1000, 0);
    EXPECT_EQ(keepAboveBackground(none, energies), none);
}

TEST(SpeechFrames, keptOnlyNearVoicedFramesAmongMostlySpeechFromTheFirstSoundWithShortPausesFilled)
{
    // Frames 100..199 fluctuate and are voiced (a line), 300..399 fluctuate without a pitch
    // (drums), and 500..599 are voiced with every third frame fluctuating (a melody's notes);
    // the line has a pause of 15 frames and starts with 5 frames that stand out too little
    // from a steady sound to pass on their own (its first consonant over a held note).
    const std::size_t count = 700;
    std::vector<float> fluctuations(count, -40.0f), shares(count, 0.5f), voicing(count, 0.0f);
    for (std::size_t frame = 100; frame < 200; ++frame) {
        fluctuations[frame] = frame >= 140 && frame < 155 ? -40.0f : -10.0f;
        voicing[frame] = 0.9f;
    }
    for (std::size_t frame = 95; frame < 100; ++frame) {
        fluctuations[frame] = -10.0f;
        shares[frame] = 0.05f;
    }
    for (std::size_t frame = 300; frame < 400; ++frame)
        fluctuations[frame] = -10.0f;
    for (std::size_t frame = 500; frame < 600; ++frame) {
        fluctuations[frame] = frame % 3 == 0 ? -10.0f : -40.0f;
        voicing[frame] = 0.9f;
    }
    const auto speech = speechFrames(std::vector<std::uint8_t>(count, 1), fluctuations, shares, voicing);
    std::vector<std::uint8_t> expected(count, 0);
    std::fill(expected.begin() + 95, expected.begin() + 200, 1);
    EXPECT_EQ(speech, expected);
}

TEST(SmoothDecisions, levelsAreTheShareOfSpeechAroundEachFrame)
{
    const std::vector<std::uint8_t> decisions = {0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1};
    const auto levels = smoothDecisions(decisions);
    ASSERT_EQ(levels.size(), decisions.size());
    EXPECT_LT(levels[4], 50);  // a lone speech frame
    EXPECT_GE(levels[11], 99); // inside a run
    EXPECT_EQ(levels[0], 0);
    EXPECT_EQ(levels[14], 100);
}

} // namespace
} // namespace vorka::sync
