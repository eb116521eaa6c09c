#pragma once

#include <string>
#include <vector>

#include "app/SilentUserInterface.h"

namespace varelo {

// The user interface of a measurement evaluated off the main thread: messages are kept with
// their number for whoever reports the file's outcome, the evaluation period is the proposed
// one, and nothing is asked.
class MessageCollector : public SilentUserInterface {
public:
    void ShowMessage(int id, const std::string& text, MessageIcon icon) override;
    bool AskYesNo(int id, const std::string& text, MessageIcon icon) override;
    Answer Ask(const Question& question) override;
    // The proposed period is taken as it is.
    bool AskEvaluationPeriod(PeriodQuestion&) override { return true; }

    // "NNN: text" per message shown, in order.
    const std::vector<std::string>& Messages() const { return messages_; }
    // The messages joined by "; ".
    std::string Joined() const;

private:
    std::vector<std::string> messages_;
};

}  // namespace varelo
