#pragma once

#include <string>
#include <vector>

#include "messages/outcometext.h"
#include "support/documents.h"
#include "timing/outcome.h"

namespace vorka::testing {

// An outcome as the user meets it: its kind and the messages shown for it.
struct Ran {
    Ran(const Outcome &outcome) : m_kind(outcome.kind()), texts(outcomeMessages(outcome)) {}

    Outcome::Kind m_kind;
    std::vector<UserMessage> texts;

    Outcome::Kind kind() const { return m_kind; }
    bool isApplied() const { return m_kind == Outcome::Kind::Applied; }
    bool isRefused() const { return m_kind == Outcome::Kind::Refused; }
    bool isFailed() const { return m_kind == Outcome::Kind::Failed; }
    const std::vector<UserMessage> &messages() const { return texts; }
    std::string message() const { return texts.empty() ? std::string() : texts.back().text; }
};

// Runs an operation's result on document as the window and the batch tool do: its edit applied
// when the outcome is Applied.
inline Ran run(TimingResult result, SubtitleDocument &document)
{
    if (result.outcome.isApplied() && result.edit)
        result.edit->apply(document);
    return Ran(result.outcome);
}

} // namespace vorka::testing
