/*
 * Builds the mixing weights that fold a decoded channel layout into the single output channel of
 * the resampler. The weights depend on where front left, front right and front centre sit in the
 * layout. The matrix has one row and one weight for each input channel.
 */
#include "platform/audio/channelmix.h"

#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace vorka::audio {

namespace {

constexpr double kFrontUnderCentre = 0.1; // about -20 dB: a safety net, not a second source

} // namespace

int setSpeechMix(SwrContext *resampler, const AVChannelLayout &layout)
{
    const int left = av_channel_layout_index_from_channel(&layout, AV_CHAN_FRONT_LEFT);
    const int right = av_channel_layout_index_from_channel(&layout, AV_CHAN_FRONT_RIGHT);
    const int centre = av_channel_layout_index_from_channel(&layout, AV_CHAN_FRONT_CENTER);
    // Without both front channels the matrix is left unset and the resampler keeps its own
    // downmix; 0 reports success.
    if (left < 0 || right < 0)
        return 0;
    // The weights are in layout order; every channel not set below, such as the surrounds, stays
    // at 0 and drops out.
    std::vector<double> weights(static_cast<std::size_t>(layout.nb_channels), 0.0);
    if (centre >= 0) {
        weights[static_cast<std::size_t>(centre)] = 1.0;
        weights[static_cast<std::size_t>(left)] = weights[static_cast<std::size_t>(right)] = kFrontUnderCentre;
    } else {
        // Example: with identical left and right of 1000 the result is 1000, and with opposite
        // ones it is 0.
        weights[static_cast<std::size_t>(left)] = weights[static_cast<std::size_t>(right)] = 0.5;
    }
    return swr_set_matrix(resampler, weights.data(), layout.nb_channels);
}

} // namespace vorka::audio
