#pragma once

#include <string>

#include "app/UserInterface.h"

namespace varelo {

// A user interface with nobody in front of it: it shows nothing, answers no to every question
// and cancels every dialog. Work that runs unattended (evaluation on a worker thread, a
// benchmark, a fuzz target) starts from it and overrides what it wants to keep.
class SilentUserInterface : public UserInterface {
public:
    void ShowMessage(int, const std::string&, MessageIcon) override {}
    bool AskYesNo(int, const std::string&, MessageIcon) override { return false; }
    Answer Ask(const Question&) override { return Answer::No; }
    void SetStatusText(const std::string&) override {}
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    bool AskEvaluationPeriod(PeriodQuestion&) override { return false; }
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
};

}  // namespace varelo
