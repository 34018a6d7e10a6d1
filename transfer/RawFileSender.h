#pragma once
// Sends a file's bytes over the line exactly as the file holds them. The file is read by a
// FileChunkReader (never the whole file in memory); the bytes go out on the window's thread in
// short steps from a timer, so the window answers between two steps and Cancel ends the sending
// at once. With the TX interval set, one byte goes per step and the next follows that pause
// later, as the window's own paced transmissions do.
//
// A line held by flow control is waited for as long as it holds, and said (HeldBy()); a line
// without flow control that takes nothing for its time limit is stalled, and the sending ends
// saying so. Nothing is ever cut short silently: End() says why it stopped, Sent() how far it got.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <string>

#include "FileChunkReader.h"
#include "TransferLine.h"

class RawFileSender : public QObject {
    Q_OBJECT
public:
    enum class End { Running, Done, Cancelled, LineGone, Refused, Stalled, ReadFailed };

    RawFileSender(TransferLine& line, QString path, QObject* parent = nullptr);
    ~RawFileSender() override;

    // Opens the file and begins; false: nothing started, OpenError() is the errno.
    bool Start();
    int OpenError() const { return m_reader.OpenError(); }
    // Ends the sending now (nothing more is written after it returns).
    void Cancel();

    const QString& Path() const { return m_path; }
    std::uint64_t Total() const { return m_reader.Size(); }
    std::uint64_t Sent() const { return m_sent; }
    End Ending() const { return m_end; }
    // The errno of a refused write or a failed read.
    int Error() const { return m_error; }
    // What holds the line now (None while it takes bytes).
    FlowControl HeldBy() const { return m_heldBy; }
    qint64 ElapsedMs() const { return m_clock.elapsed(); }

signals:
    void Progressed();
    void Finished();

private:
    void Step();
    void Finish(End end, int error = 0);

    TransferLine& m_line;
    const QString m_path;
    FileChunkReader m_reader;
    QTimer m_timer;
    QElapsedTimer m_clock;
    QElapsedTimer m_sinceProgress;
    std::string m_chunk;
    std::size_t m_chunkPos = 0;
    std::uint64_t m_sent = 0;
    End m_end = End::Running;
    int m_error = 0;
    FlowControl m_heldBy = FlowControl::None;
};
