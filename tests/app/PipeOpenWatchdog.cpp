/*
 * Keeps a thread waiting for the destructor's flag; if kPatience passes first, it opens the pipe
 * for reading once, which releases a writer blocked in open().
 */
#include "PipeOpenWatchdog.h"

#include <fcntl.h>
#include <unistd.h>

PipeOpenWatchdog::PipeOpenWatchdog(const QString& path)
    : m_thread([this, name = path.toLocal8Bit()] {
          std::unique_lock lock(m_mutex);
          if (!m_done.wait_for(lock, kPatience, [this] { return m_bDone; })) {
              ::close(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
          }
      }) {}

PipeOpenWatchdog::~PipeOpenWatchdog() {
    {
        const std::lock_guard lock(m_mutex);
        m_bDone = true;
    }
    // The flag is set under the lock first, so the thread cannot miss it.
    m_done.notify_one();
    m_thread.join();
}
