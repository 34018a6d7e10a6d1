// The rule for names a sender offers: inside the folder or refused.

#include <gtest/gtest.h>

#include "transfer/ReceiveName.h"

// Two dots count only as a whole path component: "..hidden" and "x..y" pass, while "a/.." is
// refused although it only climbs back to the folder itself. A backslash separates like a slash,
// so "..\x" is refused.
TEST(ReceiveName, OnlyNamesThatStayInsideTheFolderPass) {
    const struct {
        const char* name;
        bool inside;
    } cases[] = {
        {"firmware.bin", true},
        {"a b ü.bin", true},
        {"sub/file", true},
        {"..hidden", true},
        {"x..y", true},
        {"../x", false},
        {"../../etc/x", false},
        {"a/../../x", false},
        {"a/..", false},
        {"/etc/passwd", false},
        {"~/x", false},
        {"..\\x", false},
        {"", false},
        {"..", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsNameInsideFolder(QString::fromUtf8(c.name)), c.inside) << c.name;
    }
}
