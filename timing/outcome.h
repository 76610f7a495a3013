#pragma once

#include <string>
#include <vector>

namespace vorka {

// What the user is shown after an operation, one message box each.
struct OutcomeMessage {
    std::string text;
    bool informationIcon = true; // the few boxes without an icon say so

    bool operator==(const OutcomeMessage &) const = default;
};

// The result of a timing operation, for the window and the command-line tool alike.
class Outcome {
public:
    enum class Kind {
        Applied,   // the document changed
        Unchanged, // the operation ran and had nothing to change
        Refused,   // a precondition was not met; the document is as it was
        Failed,    // a time could not be read or computed; the document is as it was
    };

    static Outcome applied() { return Outcome(Kind::Applied); }
    static Outcome unchanged() { return Outcome(Kind::Unchanged); }
    static Outcome refused(std::string text, bool informationIcon = true);
    static Outcome failed(std::string reason);

    Kind kind() const { return m_kind; }
    bool isApplied() const { return m_kind == Kind::Applied; }
    bool isRefused() const { return m_kind == Kind::Refused; }
    bool isFailed() const { return m_kind == Kind::Failed; }

    // In the order the user sees them; a refusal or failure carries exactly one.
    const std::vector<OutcomeMessage> &messages() const { return m_messages; }
    // The last message's text, empty when there is none.
    std::string message() const;

    Outcome &withMessage(std::string text, bool informationIcon = true);
    Outcome &withKind(Kind kind);

private:
    explicit Outcome(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    std::vector<OutcomeMessage> m_messages;
};

const char *outcomeKindString(Outcome::Kind kind);

} // namespace vorka
