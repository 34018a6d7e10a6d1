#pragma once
// The behaviour of the simulated wireless UART module: bytes in from the terminal, bytes out to
// it. For now the module acts as a transparent link to a remote device that echoes what it gets;
// the command protocol goes here too, so this class stays free of any I/O.

#include <cstddef>
#include <cstdint>
#include <vector>

class ModuleSimulator {
public:
    // Takes the bytes the terminal sent and returns what the module answers.
    std::vector<uint8_t> Feed(const uint8_t* data, size_t count);
};
