/*
 * Checks how FileErrorMessageId maps errno codes to message ids, and how FileErrorMessage fills in
 * the file name or falls back to the system's text.
 */
#include "app/FileErrorMessage.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace varelo {
namespace {

TEST(FileErrorMessage, EachSystemErrorHasItsMessage) {
    const struct {
        int code;
        int id;
    } cases[] = {{ENOENT, 814},  {ENOTDIR, 876}, {ENAMETOOLONG, 876}, {EMFILE, 1271},
                 {ENFILE, 1271}, {EACCES, 193},  {EPERM, 193},        {EROFS, 193},
                 {EBADF, 874},   {ENOSPC, 331},  {EDQUOT, 331},       {EFBIG, 331},
                 {EIO, 857},     {ESPIPE, 1195}, {EBUSY, 1203},       {ETXTBSY, 1203},
                 {ENOLCK, 1380}, {EINVAL, 0},    {ELOOP, 0}};
    // Several codes share one id; EINVAL and ELOOP map to 0, and the fallback test shows ELOOP
    // getting the system's reason instead.
    for (const auto& c : cases)
        EXPECT_EQ(FileErrorMessageId(c.code), c.id) << c.code;
}

TEST(FileErrorMessage, NamesTheFileWhereTheTextHasAPlace) {
    EXPECT_EQ(FileErrorMessage(OsError::FromErrno(EACCES), "/tmp/A.ASC"),
              "Access to file /tmp/A.ASC denied.");
    // The disk-full text has no place for a name, so the path is left out.
    EXPECT_EQ(FileErrorMessage(OsError::FromErrno(ENOSPC), "/tmp/A.ASC"), "Disk full!");
}

// A failure without a message of its own says the system's reason, never "Unknown error.".
TEST(FileErrorMessage, AFailureWithoutAMessageOfItsOwnSaysTheSystemsReason) {
    EXPECT_EQ(FileErrorMessage(OsError::FromErrno(ELOOP), "/tmp/loop"),
              "/tmp/loop cannot be used: Too many levels of symbolic links");
    // The fallback puts the path first, then the system's strerror text.
    EXPECT_EQ(FileErrorMessage(OsError::FromErrno(EISDIR), "/tmp/A.ASC"),
              "/tmp/A.ASC cannot be used: Is a directory");
}

}  // namespace
}  // namespace varelo
