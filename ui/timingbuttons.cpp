/*
 * Places the seven timing picture buttons in one row on the window, each at a rectangle given in
 * twips through twipsRect: all share top 3600 and height 1095, and their left edges step by 960
 * twips from 6360. The object itself is parented to the window and only keeps the button pointers
 * for TimingCommands::bindButtons.
 */
#include "ui/timingbuttons.h"

#include "ui/placement.h"
#include "ui/twips.h"

namespace vorka {

TimingButtons::TimingButtons(QWidget &window) : QObject(&window)
{
    setObjectName(QStringLiteral("TimingButtons"));
    m_earlier = placePictureButton(&window, "Command3", QStringLiteral("Subtitle  Earlier (-)"), "earlier",
                                   twipsRect(6360, 3600, 855, 1095));
    m_later = placePictureButton(&window, "Command6", QStringLiteral("Subtitle  Later (+)"), "later",
                                 twipsRect(7320, 3600, 855, 1095));
    m_shrink = placePictureButton(&window, "Command7", QStringLiteral("   Shrink                "), "shrink",
                                  twipsRect(8280, 3600, 855, 1095));
    m_stretch = placePictureButton(&window, "Command8", QStringLiteral("  Stretch            "), "stretch",
                                   twipsRect(9240, 3600, 855, 1095));
    m_fitEnd = placePictureButton(&window, "cmdEndFix", QStringLiteral("Video pos =   End "), "end-fix",
                                  twipsRect(10200, 3600, 855, 1095));
    // The last two buttons are 825 twips wide instead of 855, on the same 960-twip step.
    m_fixOverlaps = placePictureButton(&window, "Command17", QStringLiteral("Fix Overlaps"), "fix-overlaps",
                                       twipsRect(11160, 3600, 825, 1095));
    m_replace = placePictureButton(&window, "Command15", QStringLiteral(" Replace text"), "replace",
                                   twipsRect(12120, 3600, 825, 1095));
}

} // namespace vorka
