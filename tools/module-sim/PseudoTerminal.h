#pragma once
// The simulator's pseudo-terminal. The simulator keeps a descriptor of the slave side open
// itself: without it, the master reports a hang-up whenever no terminal program has the slave
// open, and again for good after the first one closed it.

#include <string>

class PseudoTerminal {
public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // Creates the pair with the slave in raw mode; on failure error says why.
    bool Open(std::string& error);
    int MasterFd() const { return m_masterFd; }
    const std::string& SlavePath() const { return m_slavePath; }

private:
    int m_masterFd = -1;
    int m_slaveFd = -1;
    std::string m_slavePath;
};
