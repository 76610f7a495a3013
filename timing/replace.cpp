/*
 * Replaces text in the subtitles of a selected range. replaceAll does the left-to-right
 * substitution and counts the matches. ZamjeniString runs it on each subtitle that contains the
 * search text, keeps only texts that really change, and returns them as one TextsEdit together
 * with a note holding the counts.
 */
#include "timing/replace.h"

#include <vector>

namespace vorka {

namespace {

bool isBlank(std::string_view text)
{
    // Both an empty string and one made only of spaces give npos here; a tab or any other
    // character makes the text non-blank.
    return text.find_first_not_of(' ') == std::string_view::npos;
}

} // namespace

std::string replaceAll(std::string_view text, std::string_view find, std::string_view replacement,
                       std::int64_t *replacements)
{
    // An empty find would match at every position, so the text is returned as it is and nothing is
    // counted.
    if (find.empty())
        return std::string(text);
    std::string result;
    std::size_t from = 0;
    // Each search resumes past the previous match, so "aaa" with find "aa" matches only at 0 and
    // keeps the final "a".
    for (std::size_t match = text.find(find); match != std::string_view::npos; match = text.find(find, from)) {
        result.append(text.substr(from, match - from));
        result.append(replacement);
        from = match + find.size();
        if (replacements)
            ++*replacements;
    }
    // Appends the tail after the last match, or the whole text when nothing matched.
    result.append(text.substr(from));
    return result;
}

TimingResult ZamjeniString(const SubtitleDocument &document, SubtitleRange range, std::string_view find, std::string_view replacement)
{
    constexpr TimingCommand command = TimingCommand::Replace;
    if (!range.isSelected())
        return {Outcome::refused(command, {OutcomeReason::NoRange}), nullptr};
    if (const auto problem = rangeProblem(document, range))
        return {Outcome::failed(command, *problem), nullptr};
    if (isBlank(find) || isBlank(replacement))
        return {Outcome(command, Outcome::Kind::Unchanged), nullptr};
    std::vector<int> numbers;
    std::vector<std::string> texts;
    std::int64_t replacements = 0;
    for (int number = range.startTitle; number <= range.endTitle; ++number) {
        const std::string &text = document.subtitle(number).text;
        if (text.find(find) == std::string::npos)
            continue;
        std::int64_t inText = 0;
        std::string replaced = replaceAll(text, find, replacement, &inText);
        // When replacement equals find the text comes back identical; such a subtitle is skipped
        // and its matches are not counted.
        if (replaced == text)
            continue;
        replacements += inText;
        numbers.push_back(number);
        texts.push_back(std::move(replaced));
    }
    if (numbers.empty())
        return {Outcome(command, Outcome::Kind::Unchanged), nullptr};
    Outcome outcome(command, Outcome::Kind::Applied);
    // The note's figures are the number of subtitles changed and the total occurrences, so 5
    // matches over 2 subtitles give {2, 5, 0}.
    outcome.withNote({OutcomeReason::Replaced, {static_cast<std::int64_t>(numbers.size()), replacements, 0}});
    // The numbers ascend with the loop and pair with texts by index.
    return {std::move(outcome), std::make_unique<TextsEdit>(std::move(numbers), std::move(texts))};
}

} // namespace vorka
