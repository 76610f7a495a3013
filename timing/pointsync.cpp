#include "timing/pointsync.h"

#include "timing/celltimes.h"
#include "timing/remap.h"
#include "timing/shift.h"

namespace vorka {

std::string pointProblemText(const PointProblem &problem)
{
    const std::string first = std::to_string(problem.first);
    const std::string second = std::to_string(problem.second);
    switch (problem.kind) {
    case PointProblem::Kind::NoPoints:
        return "Name at least one subtitle and the time it should start at.";
    case PointProblem::Kind::OutOfRange:
        return "Subtitle " + first + " or its new start is past 596:31:23,647, the largest time a subtitle can have.";
    case PointProblem::Kind::SameSubtitle:
        return "Subtitle " + first + " is named in two points; give each subtitle one new start.";
    case PointProblem::Kind::SameSourceTime:
        return "Subtitles " + first + " and " + second + " start at the same time, so only one of them can be a point.";
    case PointProblem::Kind::Folds:
        return "Subtitle " + first + " starts before subtitle " + second + ", so its new start must come before the new start of subtitle "
            + second + " too.";
    }
    return "These points make no map.";
}

Expected<TimeMap, Outcome> pointMap(const SubtitleDocument &document, const std::vector<StartPoint> &points)
{
    std::vector<SyncPoint> anchors;
    anchors.reserve(points.size());
    for (const StartPoint &point : points) {
        if (point.subtitle < 1 || point.subtitle > document.subtitleCount()) {
            return unexpected(Outcome::failed("there is no subtitle " + std::to_string(point.subtitle) + " in the list of "
                                              + std::to_string(document.subtitleCount()) + " subtitles"));
        }
        const auto start = readTime(document, point.subtitle, Column::Start);
        if (!start)
            return unexpected(Outcome::failed(start.error()));
        anchors.push_back({start->count(), point.newStart.count(), point.subtitle});
    }
    auto map = TimeMap::throughPoints(std::move(anchors));
    if (!map)
        return unexpected(Outcome::refused(pointProblemText(map.error())));
    return std::move(*map);
}

Outcome SyncToPoints(SubtitleDocument &document, TitleRange range, const std::vector<StartPoint> &points)
{
    if (!range.isSelected())
        return Outcome::refused(kSelectTitleRange);
    const auto map = pointMap(document, points);
    if (!map)
        return map.error();
    return remapRange(document, range, *map);
}

} // namespace vorka
