/*
 * Ties a real port to a transfer: writes go out through the port, and received bytes come back
 * through OnRxData() to the joined child.
 */
#include "PortLine.h"

const PortSettings PortLine::kSettings{31, 8, NOPARITY, ONESTOPBIT, 115200};

PortLine::~PortLine() {
    m_port.Close();
}

bool PortLine::Open() {
    if (m_port.Open(this, kSettings) != 1) {
        return false;
    }
    m_port.StartReceiveThread();
    return true;
}

int PortLine::WriteStep(const uint8_t* bytes, int count, int waitMs, int& refusedError) {
    return m_port.WriteFor(bytes, count, waitMs, refusedError);
}

int PortLine::StallLimitMs(int count) {
    return CComPort::WriteTimeLimitMs(count, kSettings);
}

int PortLine::OnRxData(const uint8_t* bytes, int count) {
    if (m_child != nullptr) {
        m_child->TakeRx(bytes, count);
    }
    // Bytes with no child to take them count as taken too.
    return count;
}
