#include "timing/outcome.h"

namespace vorka {

Outcome Outcome::refused(std::string text, bool informationIcon)
{
    Outcome outcome(Kind::Refused);
    outcome.withMessage(std::move(text), informationIcon);
    return outcome;
}

Outcome Outcome::failed(std::string reason)
{
    Outcome outcome(Kind::Failed);
    outcome.withMessage(std::move(reason));
    return outcome;
}

std::string Outcome::message() const
{
    return m_messages.empty() ? std::string() : m_messages.back().text;
}

Outcome &Outcome::withMessage(std::string text, bool informationIcon)
{
    m_messages.push_back({std::move(text), informationIcon});
    return *this;
}

Outcome &Outcome::withKind(Kind kind)
{
    m_kind = kind;
    return *this;
}

const char *outcomeKindString(Outcome::Kind kind)
{
    switch (kind) {
    case Outcome::Kind::Applied:
        return "applied";
    case Outcome::Kind::Unchanged:
        return "unchanged";
    case Outcome::Kind::Refused:
        return "refused";
    case Outcome::Kind::Failed:
        return "failed";
    }
    return "unknown";
}

} // namespace vorka
