#pragma once
// Byte arrays written as lists of numbers in tests: Bytes({0x41, 0x00, 0xFF}).

#include <QByteArray>
#include <initializer_list>

namespace testing_support {

inline QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int value : values) {
        bytes.append(static_cast<char>(value));
    }
    return bytes;
}

}  // namespace testing_support
