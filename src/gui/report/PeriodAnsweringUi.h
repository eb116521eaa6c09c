/*
 * Wraps another UserInterface and passes every call on to it unchanged, except
 * AskEvaluationPeriod. That call fills in the report's period and reports success without asking
 * anyone. It keeps a reference to the wrapped interface, which must outlive it, and its own copy
 * of the period.
 */
#pragma once

#include "app/UserInterface.h"
#include "measurement/EvaluationPeriod.h"

namespace varelo {

// The user interface of a document opened for a report: everything goes to the program's own,
// except the evaluation period question, which the report's period answers.
class PeriodAnsweringUi : public UserInterface {
public:
    // ui is kept by reference and period is copied, so later changes to the caller's period have
    // no effect here.
    PeriodAnsweringUi(UserInterface& ui, const EvaluationPeriod& period)
        : ui_(ui), period_(period) {}

    void ShowMessage(int id, const std::string& text, MessageIcon icon) override {
        ui_.ShowMessage(id, text, icon);
    }
    void ShowMessageWithCaption(int id, const std::string& text, MessageIcon icon,
                                const std::string& caption) override {
        ui_.ShowMessageWithCaption(id, text, icon, caption);
    }
    bool AskYesNo(int id, const std::string& text, MessageIcon icon) override {
        return ui_.AskYesNo(id, text, icon);
    }
    Answer Ask(const Question& question) override { return ui_.Ask(question); }
    void SetStatusText(const std::string& text) override { ui_.SetStatusText(text); }
    void BeginWaitCursor() override { ui_.BeginWaitCursor(); }
    void EndWaitCursor() override { ui_.EndWaitCursor(); }
    // Only start and end are set; any other field of the question keeps what the caller put there.
    // Returning true acts as the user's confirmation, so the document is evaluated over exactly
    // the report's period.
    bool AskEvaluationPeriod(PeriodQuestion& question) override {
        question.start = period_.start;
        question.end = period_.end;
        return true;
    }
    // Progress calls and Pump go to the wrapped interface, so a document opened for the report
    // shows its progress in the program's own interface.
    void BeginProgress(const ProgressLayout& layout) override { ui_.BeginProgress(layout); }
    void SetProgress(int bar, long position, long range, const std::string& counter) override {
        ui_.SetProgress(bar, position, range, counter);
    }
    bool Pump() override { return ui_.Pump(); }
    void EndProgress() override { ui_.EndProgress(); }
    bool ChooseSaveFile(const std::string& title, const std::string& filter,
                        const std::string& defaultExtension, const std::string& initialFolder,
                        std::string& path) override {
        return ui_.ChooseSaveFile(title, filter, defaultExtension, initialFolder, path);
    }
    bool AskLoggerDesignation(std::string& designation) override {
        return ui_.AskLoggerDesignation(designation);
    }
    bool AskLoggerClock(LoggerClockChoice& choice) override { return ui_.AskLoggerClock(choice); }
    void ShowLoggerInformation(const CLoggerInfo& info) override {
        ui_.ShowLoggerInformation(info);
    }
    bool AskOldBootProgram(int dialogId) override { return ui_.AskOldBootProgram(dialogId); }

private:
    UserInterface& ui_;
    EvaluationPeriod period_;
};

}  // namespace varelo
