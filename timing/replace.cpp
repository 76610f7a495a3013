#include "timing/replace.h"

namespace vorka {

namespace {

bool isBlank(std::string_view text)
{
    return text.find_first_not_of(' ') == std::string_view::npos;
}

} // namespace

std::string replaceAll(std::string_view text, std::string_view find, std::string_view replacement)
{
    if (find.empty())
        return std::string(text);
    std::string result;
    std::size_t from = 0;
    for (std::size_t match = text.find(find); match != std::string_view::npos; match = text.find(find, from)) {
        result.append(text.substr(from, match - from));
        result.append(replacement);
        from = match + find.size();
    }
    result.append(text.substr(from));
    return result;
}

Outcome ZamjeniString(SubtitleDocument &document, TitleRange range, std::string_view find, std::string_view replacement)
{
    if (!range.isSelected())
        return Outcome::refused(kReplaceSelectRange);
    if (const auto problem = rangeProblem(document, range))
        return Outcome::failed(*problem);
    if (isBlank(find) || isBlank(replacement))
        return Outcome::unchanged();

    bool changed = false;
    for (int row = range.startTitle; row <= range.endTitle; ++row) {
        std::string &text = document.subtitle(row).text;
        if (text.find(find) == std::string::npos)
            continue;
        std::string replaced = replaceAll(text, find, replacement);
        changed = changed || replaced != text;
        text = std::move(replaced);
    }
    return changed ? Outcome::applied() : Outcome::unchanged();
}

} // namespace vorka
