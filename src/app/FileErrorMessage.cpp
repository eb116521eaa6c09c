/*
 * Turns a failed file operation into the user's warning text. FileErrorMessageId maps a system
 * error code to a numbered message, and FileErrorMessage falls back to a keyed text quoting the
 * system's own reason when no number fits. ShowFileError and ShowReadFailure put the result on
 * screen through UserInterface. ShowReadFailure first checks whether the file can be opened at all
 * before it blames the content.
 */
#include "app/FileErrorMessage.h"

#include <cerrno>

#include "app/FileFault.h"
#include "app/StringTable.h"
#include "app/TextKeys.h"
#include "app/UserInterface.h"
#include "platform/Paths.h"

namespace varelo {

namespace {

// Trailing line feeds are stripped because the reason sits inside a sentence: "No such file\n\n"
// becomes "No such file". A text of only line feeds ends up empty.
std::string Reason(const OsError& error) {
    std::string reason = error.text;
    while (!reason.empty() && reason.back() == '\n')
        reason.pop_back();
    return reason;
}

}  // namespace

// Several codes share one message: EACCES, EPERM and EROFS all give 193. kNotARegularFile and
// unknown codes both give 0, so callers must tell them apart by the code itself, as
// FileErrorMessage does.
int FileErrorMessageId(int code) {
    switch (code) {
        case kNotARegularFile: return 0;  // a text of its own, without a number
        case ENOENT: return 814;
        case ENOTDIR:
        case ENAMETOOLONG: return 876;
        case EMFILE:
        case ENFILE: return 1271;
        case EACCES:
        case EPERM:
        case EROFS: return 193;
        case EBADF: return 874;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return 331;
        case EIO: return 857;
        case ESPIPE: return 1195;
        case EBUSY:
        case ETXTBSY: return 1203;
        case ENOLCK: return 1380;
        default: return 0;  // the system's own reason, without a number
    }
}

std::string FileErrorMessage(const OsError& error, const std::string& fileName) {
    if (error.code == kNotARegularFile)
        return FormatPositional(Txt(txt::file_notRegular), {fileName});
    // A 0 here means there is no message of its own, so the system's reason is quoted after the
    // file name.
    if (FileErrorMessageId(error.code) == 0)
        return FormatPositional(Txt(txt::file_osError), {fileName, Reason(error)});
    return Msg(FileErrorMessageId(error.code), {fileName});
}

std::string SettingsNotWrittenText(const std::string& path, const OsError& error) {
    return FormatPositional(Txt(txt::settings_notWritten), {path, Reason(error)});
}

void ShowFileError(UserInterface& ui, const OsError& error, const std::string& fileName) {
    ui.ShowMessage(FileErrorMessageId(error.code), FileErrorMessage(error, fileName),
                   MessageIcon::Warning);
}

void ShowReadFailure(UserInterface& ui, const std::string& fileName, const FileFault* fault) {
    constexpr int kUnreadableFile = 374;
    // An open failure takes precedence, so a missing or forbidden file gets its system message
    // rather than the content message 374.
    if (const OsError error = FileOpenError(fileName); error.Failed()) {
        ShowFileError(ui, error, fileName);
        return;
    }
    std::string text = Str(kUnreadableFile);
    // The fault's place is appended only when a fault is passed and its kind is not None.
    if (fault && *fault) text += "\n" + FileFaultText(*fault);
    ui.ShowMessage(kUnreadableFile, text, MessageIcon::Warning);
}

}  // namespace varelo
