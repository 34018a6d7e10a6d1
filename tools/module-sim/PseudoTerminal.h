#pragma once
// A pseudo-terminal pair standing in for a serial line: the slave is the "serial device" a port
// opens, its user plays the other end on the master. The simulator, the tests and the benchmarks
// all make theirs with it. The slave side is kept open here too: without it, the master reports
// a hang-up whenever no terminal program has the slave open, and again for good after the first
// one closed it.

#include <string>

class PseudoTerminal {
public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // Creates the pair, the slave in raw mode and the master non-blocking, both closed on exec;
    // on failure error says why.
    bool Open(std::string& error);
    int MasterFd() const { return m_masterFd; }
    int SlaveFd() const { return m_slaveFd; }
    const std::string& SlavePath() const { return m_slavePath; }
    // Gives up this object's slave descriptor, so that a port is the slave's only user.
    void CloseSlave();
    // Hangs the line up: the slave side then sees EIO / POLLHUP.
    void CloseMaster();

private:
    int m_masterFd = -1;
    int m_slaveFd = -1;
    std::string m_slavePath;
};
