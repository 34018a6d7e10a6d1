#pragma once
// The reading end of a named pipe, for the log's tests: opened without waiting for a writer (so
// a test never hangs on it) and read without blocking, from a WaitUntil condition, while the
// window's event loop goes on.

#include <QByteArray>
#include <QString>

class PipeReader {
public:
    // Makes a named pipe at path; false when it cannot.
    static bool MakePipe(const QString& path);

    explicit PipeReader(const QString& path);
    ~PipeReader();
    PipeReader(const PipeReader&) = delete;
    PipeReader& operator=(const PipeReader&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // Takes what the pipe holds now into Data(); false once no writer holds the pipe open.
    bool ReadAvailable();
    const QByteArray& Data() const { return m_data; }
    // The reader goes away: a writer's next write finds the pipe broken.
    void Close();

private:
    int m_fd = -1;
    QByteArray m_data;
};
