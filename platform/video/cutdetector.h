#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/expected.h"
#include "platform/video/shots.h"

namespace vorka::video {

// The cuts between the film's shots (the shown time of each new shot's first picture, ms on the
// player's clock). The picture track is split into parts by time, each decoded on its own
// thread with its own demuxer, as cheaply as still shows a cut: no loop filter, the decoder's
// fast shortcuts, a smaller picture where the codec can decode one, pictures nothing refers to
// skipped, and each picture seen only as a sketch of a few hundred cells (cutpicker.h). A cut
// found where pictures were skipped is placed among them by decoding that stretch whole
// (cutrefiner.h). Synchronous. Uses the request's parts,
// progress and cancel; not its cache.
Expected<std::vector<std::int64_t>, VideoError> detectCuts(const std::string &path, const CutRequest &request);

} // namespace vorka::video
