#pragma once

#include <string>
#include <vector>

#include "app/UserInterface.h"

namespace varelo {

// The user interface of a measurement evaluated off the main thread: messages are kept with
// their number for whoever reports the file's outcome, the evaluation period is the proposed
// one, and nothing is asked.
class MessageCollector : public UserInterface {
public:
    void ShowMessage(int id, const std::string& text, MessageIcon icon) override;
    bool AskYesNo(int id, const std::string& text, MessageIcon icon) override;
    Answer Ask(const Question& question) override;
    void SetStatusText(const std::string&) override {}
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    bool AskEvaluationPeriod(PeriodQuestion&) override { return true; }
    void BeginProgress(const ProgressLayout&) override {}
    void SetProgress(int, long, long, const std::string&) override {}
    bool Pump() override { return false; }
    void EndProgress() override {}
    bool ChooseSaveFile(const std::string&, const std::string&, const std::string&,
                        const std::string&, std::string&) override {
        return false;
    }
    bool AskLoggerDesignation(std::string&) override { return false; }
    bool AskLoggerClock(LoggerClockChoice&) override { return false; }
    void ShowLoggerInformation(const CLoggerInfo&) override {}
    bool AskOldBootProgram(int) override { return false; }

    // "NNN: text" per message shown, in order.
    const std::vector<std::string>& Messages() const { return messages_; }
    // The messages joined by "; ".
    std::string Joined() const;

private:
    std::vector<std::string> messages_;
};

}  // namespace varelo
