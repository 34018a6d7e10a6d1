#include "PseudoTerminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

PseudoTerminal::~PseudoTerminal() {
    CloseSlave();
    CloseMaster();
}

void PseudoTerminal::CloseSlave() {
    if (m_slaveFd >= 0) {
        ::close(m_slaveFd);
        m_slaveFd = -1;
    }
}

void PseudoTerminal::CloseMaster() {
    if (m_masterFd >= 0) {
        ::close(m_masterFd);
        m_masterFd = -1;
    }
}

bool PseudoTerminal::Open(std::string& error) {
    auto fail = [&error](const char* what) {
        error = std::string(what) + ": " + std::strerror(errno);
        return false;
    };
    m_masterFd = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_masterFd < 0) {
        return fail("posix_openpt");
    }
    if (::grantpt(m_masterFd) != 0 || ::unlockpt(m_masterFd) != 0) {
        return fail("unlockpt");
    }
    char name[128];
    if (::ptsname_r(m_masterFd, name, sizeof name) != 0) {
        return fail("ptsname");
    }
    m_slavePath = name;
    m_slaveFd = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slaveFd < 0) {
        return fail(name);
    }
    // Raw from the start: with a cooked slave, a terminal program that does not set the mode
    // itself (cat, a shell redirection) would have its input echoed to the master, and the
    // simulator would echo its own echo for ever.
    termios tio{};
    if (::tcgetattr(m_slaveFd, &tio) != 0) {
        return fail("tcgetattr");
    }
    ::cfmakeraw(&tio);
    if (::tcsetattr(m_slaveFd, TCSANOW, &tio) != 0) {
        return fail("tcsetattr");
    }
    const int flags = ::fcntl(m_masterFd, F_GETFL);
    if (flags < 0 || ::fcntl(m_masterFd, F_SETFL, flags | O_NONBLOCK) != 0) {
        return fail("fcntl");
    }
    return true;
}
