#pragma once

#include <optional>
#include <string>

#include "core/expected.h"

namespace vorka {

// A save that rewrites a file in place (one with several hard links, or another user's) first
// copies the old text beside it, under "NAME.vorka-backup", and removes that copy once the new
// text is on disk. A copy found while no save is running is what a killed save left: the file
// itself may hold part of the new text then.

// "film.srt" gives "film.srt.vorka-backup"; a name too long for that is cut (at a character
// boundary) to make room.
std::string backupNameFor(const std::string &baseName);

struct SaveTarget;

// The copy a save of target left beside it, running or not: under its own name, or under the
// name of another hard link of it in the same folder (a save through that name made it).
std::optional<std::string> backupBeside(const SaveTarget &target);

// The copy an interrupted save of fileName left (its path, beside the file symbolic links lead
// to, under any of the file's names there); nothing when there is none or a save of the file is
// running now.
std::optional<std::string> interruptedSaveBackup(const std::string &fileName);

// Writes the copy's text back into the file, in place so that every hard link sees it, waiting
// for a save that is running; then removes the copy. On failure the reason (the copy stays).
Expected<bool, std::string> restoreInterruptedSave(const std::string &fileName);

} // namespace vorka
