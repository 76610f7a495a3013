#pragma once

#include <array>
#include <string>

#include "timing/outcome.h"

namespace vorka {

// The retiming commands as the window and the batch tool both offer them.
struct CommandEntry {
    TimingCommand command;
    const char *cliName;    // the batch tool's command
    const char *buttonName; // the object name of the window's button
    const char *undoLabel;  // the undo step's name; %1 and %2 stand for what the command took
};

inline constexpr std::array<CommandEntry, 10> kCommands{{
    {TimingCommand::ShiftEarlier, "shift", "Command3", "Shift earlier %1"},
    {TimingCommand::ShiftLater, "shift", "Command6", "Shift later %1"},
    {TimingCommand::Stretch, "stretch", "Command8", "Stretch %1"},
    {TimingCommand::Shrink, "shrink", "Command7", "Shrink %1"},
    {TimingCommand::Cut, "cut", "Command12", "Cut range %1 to %2"},
    {TimingCommand::FixOverlaps, "fix-overlaps", "Command17", "Fix overlaps"},
    {TimingCommand::FitEnd, "fit-end", "cmdEndFix", "Fit end to video %1"},
    {TimingCommand::Replace, "replace", "Command15", "Replace %1 with %2"},
    {TimingCommand::PointSync, "sync", "", "Point sync %1"},
    {TimingCommand::FrameRate, "fps", "", "Frame rate %1 to %2"},
}};

constexpr const CommandEntry &commandEntry(TimingCommand command)
{
    for (const CommandEntry &entry : kCommands) {
        if (entry.command == command)
            return entry;
    }
    return kCommands.front();
}

} // namespace vorka
