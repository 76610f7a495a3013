#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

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
    ASSERT_EQ(whole.decisions().size(), samples.size() / 160);
    EXPECT_EQ(pieces.decisions(), whole.decisions());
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
