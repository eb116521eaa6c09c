#include "app/FileErrorMessage.h"

#include <cerrno>

#include "app/StringTable.h"
#include "app/TextKeys.h"

namespace varelo {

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
        default: return 1377;
    }
}

std::string FileErrorMessage(const OsError& error, const std::string& fileName) {
    if (error.code == kNotARegularFile)
        return FormatPositional(Txt(txt::file_notRegular), {fileName});
    return Msg(FileErrorMessageId(error.code), {fileName});
}

}  // namespace varelo
