/*
 * Builds Outcome values and names their kinds. refused and failed each create an outcome holding
 * exactly one note. Callers can add more notes through withNote, which returns the outcome for
 * chaining.
 */
#include "timing/outcome.h"

namespace vorka {

Outcome Outcome::refused(TimingCommand command, OutcomeNote note)
{
    Outcome outcome(command, Kind::Refused);
    outcome.withNote(note);
    return outcome;
}

Outcome Outcome::failed(TimingCommand command, OutcomeNote note)
{
    Outcome outcome(command, Kind::Failed);
    outcome.withNote(note);
    return outcome;
}

Outcome &Outcome::withNote(OutcomeNote note)
{
    m_notes.push_back(note);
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
    // Reached only for a value outside the four enumerators, such as one cast from an integer.
    return "unknown";
}

} // namespace vorka
