#pragma once
// What the simulated module is told on its command line: where it serves, the enable code it
// wants, and the faults it shows on purpose, so that tests and curious users can see every
// failure path of the terminal's wireless window.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SimulatorOptions {
    int port = 200;
    // Empty: the enable code of the settings file (or the build's default).
    std::vector<uint8_t> enableCode;
    // Every status answer carries this code instead of 0 (success).
    std::optional<uint8_t> statusCode;
    bool dropAnswers = false;
    // The checksums of this many answers, the next ones, are wrong.
    int corruptChecksums = 0;
    int delayMs = 0;
    // Above 0: answers go out one byte at a time, this many ms apart.
    int splitGapMs = 0;
    // This many noise bytes go out in front of every answer (never an answer's header byte).
    int noiseBytes = 0;
    // Every command frame taken is printed, with what was answered.
    bool logFrames = false;
};

// Parses argv[1 ...]. On a bad argument returns nothing and puts the reason in error; with
// --help sets help, with --version version (the first of the two that comes ends the reading).
std::optional<SimulatorOptions> ParseSimulatorOptions(const std::vector<std::string>& arguments,
                                                      std::string& error, bool& help,
                                                      bool& version);

// The usage text, for the program started as name.
std::string SimulatorUsage(const std::string& name);
