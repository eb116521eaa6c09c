/*
 * Implements the non-interactive user interface: it keeps every message as "id: text" and answers
 * every question in the negative.
 */
#include "library/MessageCollector.h"

namespace varelo {

void MessageCollector::ShowMessage(int id, const std::string& text, MessageIcon) {
    messages_.push_back(std::to_string(id) + ": " + text);
}

// Records the question as a message and always answers no.
bool MessageCollector::AskYesNo(int id, const std::string& text, MessageIcon icon) {
    ShowMessage(id, text, icon);
    return false;
}

Answer MessageCollector::Ask(const Question& question) {
    ShowMessage(question.id, question.text, question.icon);
    // Declines the question: Cancel where the question offers it, otherwise No.
    return question.withCancel ? Answer::Cancel : Answer::No;
}

// For example, messages "12: a" and "40: b" join to "12: a; 40: b"; with no messages the result is
// empty.
std::string MessageCollector::Joined() const {
    std::string out;
    for (const std::string& m : messages_)
        out += (out.empty() ? "" : "; ") + m;
    return out;
}

}  // namespace varelo
