/*
 * Looks up the shot finder's entry point in the analysis library and asks it for the interface
 * version this build was made with.
 */
#include "platform/video/shotloader.h"

#include <dlfcn.h>

#include "platform/audio/analysisloader.h"

namespace vorka::video {

Expected<const ShotFinder *, std::string> shotFinder()
{
    const auto library = audio::analysisLibrary();
    if (!library)
        return unexpected(library.error());
    const auto entry = reinterpret_cast<ShotFinderEntry>(::dlsym(*library, kShotFinderEntry));
    // A missing symbol and a refused version both give null, so both end in one message.
    const ShotFinder *finder = entry ? entry(kShotFinderInterface) : nullptr;
    if (!finder)
        return unexpected(std::string("the shot analysis belongs to another version of the program"));
    return finder;
}

} // namespace vorka::video
