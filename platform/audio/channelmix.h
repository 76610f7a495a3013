#pragma once

struct AVChannelLayout;
struct SwrContext;

namespace vorka::audio {

// The one channel that speech is listened for in. Dialogue sits in the centre of a film's mix
// and the score around it: a layout with a centre gives the centre, with a tenth of the front
// left and right so that a film whose centre is silent still has its voices heard; a layout
// without one gives the mid of front left and right, which keeps what is panned to the middle
// and cancels what is in the two sides in opposite phase. Other layouts (mono) keep FFmpeg's
// own downmix. Sets the resampler's matrix before it is initialised; an FFmpeg error code or 0.
int setSpeechMix(SwrContext *resampler, const AVChannelLayout &layout);

} // namespace vorka::audio
