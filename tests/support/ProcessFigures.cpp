#include "ProcessFigures.h"

#include <malloc.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QString>

#if defined(__SANITIZE_ADDRESS__)
#define VELTRIX_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELTRIX_ASAN 1
#endif
#endif
#ifdef VELTRIX_ASAN
// The sanitizer run-time's count of live allocations (gcc ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace testing_support {

namespace {

int EntryCount(const char* path) {
    return static_cast<int>(
        QDir(QString::fromLatin1(path)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

}  // namespace

int OpenDescriptors() {
    // The listing itself holds one descriptor while it reads.
    return EntryCount("/proc/self/fd") - 1;
}

int ThreadCount() {
    return EntryCount("/proc/self/task");
}

int ThreadCountOutsideQtPool() {
    int count = 0;
    for (const QString& task :
         QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        // comm ends in a newline, hence the trim. The kernel keeps 15 characters of a thread name,
        // which "Thread (pooled)" just fills.
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() != "Thread (pooled)") {
            ++count;
        }
    }
    return count;
}

uint64_t HeapInUse() {
#ifdef VELTRIX_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    // uordblks counts the bytes in use in the arenas and hblkhd those in blocks mapped on their
    // own, so large allocations count too.
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

std::optional<uint64_t> HeapFootprint() {
#ifdef VELTRIX_ASAN
    return std::nullopt;
#else
    const struct mallinfo2 info = ::mallinfo2();
    return info.arena + info.hblkhd;
#endif
}

uint64_t ResidentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field is resident pages: 2500 pages of 4096 bytes give 10240000.
    return fields.size() > 1 ? fields[1].toULongLong() * static_cast<uint64_t>(::getpagesize()) : 0;
}

std::optional<uint64_t> ThreadCpuNs(const char* name) {
    const QStringList tasks =
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        // The first thread with this name wins. A name longer than 15 characters cannot match, as
        // the kernel cuts it.
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != name) {
            continue;
        }
        // The first field of schedstat: time spent on a CPU, in nanoseconds.
        QFile schedstat(QStringLiteral("/proc/self/task/%1/schedstat").arg(task));
        if (!schedstat.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        return schedstat.readAll().split(' ').value(0).toULongLong();
    }
    return std::nullopt;
}

}  // namespace testing_support
