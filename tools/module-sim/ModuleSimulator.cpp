#include "ModuleSimulator.h"

std::vector<uint8_t> ModuleSimulator::Feed(const uint8_t* data, size_t count) {
    return std::vector<uint8_t>(data, data + count);
}
