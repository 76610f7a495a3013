/*
 * Moves the starts and ends of a selected range of subtitles along a map built from points the
 * user names. pointMap pairs each subtitle's current start with its wanted start, then asks
 * TimeMap::throughPoints for the map. SyncToPoints checks the range first, then hands the map to
 * remapRange.
 */
#include "timing/pointsync.h"

#include "timing/remap.h"

namespace vorka {

Expected<TimeMap, Outcome> pointMap(const SubtitleDocument &document, const std::vector<StartPoint> &points)
{
    constexpr TimingCommand command = TimingCommand::PointSync;
    std::vector<SyncPoint> anchors;
    anchors.reserve(points.size());
    for (const StartPoint &point : points) {
        if (!document.contains(point.subtitle))
            return unexpected(Outcome::failed(command, {OutcomeReason::NoSuchSubtitle, {point.subtitle, document.subtitleCount(), 0}}));
        anchors.push_back({document.subtitle(point.subtitle).start.count(), point.newStart.count(), point.subtitle});
    }
    auto map = TimeMap::throughPoints(std::move(anchors));
    if (!map) {
        const PointProblem problem = map.error();
        return unexpected(Outcome::refused(
            command, {OutcomeReason::PointsMakeNoMap, {static_cast<std::int64_t>(problem.kind), problem.first, problem.second}}));
    }
    return std::move(*map);
}

TimingResult SyncToPoints(const SubtitleDocument &document, SubtitleRange range, const std::vector<StartPoint> &points)
{
    // The range is checked before any point, so a range with nothing selected gets NoRange even
    // when a point names no subtitle.
    if (!range.isSelected())
        return {Outcome::refused(TimingCommand::PointSync, {OutcomeReason::NoRange}), nullptr};
    auto map = pointMap(document, points);
    if (!map)
        return {std::move(map.error()), nullptr};
    return remapRange(TimingCommand::PointSync, document, range, *map);
}

} // namespace vorka
