#pragma once
// What the fuzz targets' oracles share: the check that makes a wrong result a finding, and a
// reading of hex digits of their own (independent of the program's).

#include <QChar>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace fuzzing {

// Stops the run, naming the target and what went wrong; libFuzzer keeps the input as a finding.
inline void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what);
        std::abort();
    }
}

// The value of a hex digit (either case), -1 for any other character.
inline int HexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    return -1;
}

}  // namespace fuzzing
