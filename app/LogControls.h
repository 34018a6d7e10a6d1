#pragma once
// The main window's session log: File > Start Log... asks for a file in Qt's own file dialog (in
// the folder used last time) and a format, and from then on every received and sent byte and
// every link event goes to the log's writer thread; File > Stop Log ends it. While logging, the
// status field that the window leaves empty shows the file's name and size (or, for a named pipe
// nobody reads yet, that it waits for a reader).
//
// The window hands it what the log is to have: event lines (LogEvent), the bytes it wrote
// (LogTx), and the received ones through its receive taps, in which the log is the first tap
// while one runs. The receive path only hands bytes over: the writer thread and its bounded queue
// take the disk's time. A disk slower than the line holds the receive path back while the queue
// is full (the window says so through NoteReceiveHeld, the status field shows it) rather than
// losing the log. When the writer gives up (a failed write, the file gone from its path, a pipe's
// reader that fell behind) the timer that refreshes the status field finds it and raises one box;
// panes and port go on. Window thread only.
//
// Its texts are the window's own, under the window's name in the catalogues.

#include <QCoreApplication>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "RxTapList.h"
#include "SessionLog.h"
#include "SessionLogTap.h"
#include "serial/PortSettings.h"

class QAction;
class QMenu;

namespace platform {
class Dialog;
}

class LogControls {
    Q_DECLARE_TR_FUNCTIONS(CTerminalDlg)
public:
    // window: the file dialog's and the boxes' parent, whose spare status field shows the log;
    // taps: the window's receive taps; lineFeedByte: the RX pane's line-feed byte as it is now;
    // openLine: the port the window has open as the log's first line names it ("COM5 open at
    // 115200 8N1"), or empty.
    LogControls(platform::Dialog& window, RxTapList& taps, std::function<uint8_t()> lineFeedByte,
                std::function<QString()> openLine);

    // File > Start Log... and Stop Log and a separator, in front of before in file.
    void AddMenuItems(QMenu* file, QAction* before);
    // Asks for the file and runs StartLog, which asks before it replaces a file; false: nothing
    // started (the user said no, or a box told why).
    void OnStartLog();
    bool StartLog(const QString& path, SessionLog::Format format);
    // The writer goes on writing out what it was given; it is not waited for.
    void StopLog();
    bool IsLogging() const { return m_log != nullptr; }

    void LogEvent(const QString& text);
    void LogTx(const uint8_t* bytes, int count);
    // The receive path held a block back because the log's queue is full.
    void NoteReceiveHeld();

    // "115200 8N1": the line settings as the log's event lines name them.
    static QString LineSettingsText(const PortSettings& settings);
    // panes/gap_ms of the settings file: the silence after which a time-stamped pane and the
    // text log begin a new line.
    static int GapMsSetting();

private:
    // Tests and benchmarks look at the log through it (tests/app/CTerminalDlgAccess.h).
    friend class CTerminalDlgAccess;

    void UpdateMenuItems();
    // A few times a second while logging: the status field, and the box when the writer gave up.
    void OnLogTimer();
    void ShowLogStatus();
    void ReportLogFailure(const SessionLog& log);
    static QString DescribeLogFailure(int failure);

    platform::Dialog& m_window;
    RxTapList& m_taps;
    std::function<uint8_t()> m_lineFeedByte;
    std::function<QString()> m_openLine;
    std::unique_ptr<SessionLog> m_log;
    // The log as the first of the receive taps while it runs.
    SessionLogTap m_logTap{m_log, [this] { return m_lineFeedByte(); }};
    // Logs stopped by the user whose writers are still writing out what they were given.
    std::vector<std::unique_ptr<SessionLog>> m_endingLogs;
    QTimer m_logTimer;
    // The writer's queue and pace; tests and benchmarks give it a disk that sleeps.
    SessionLog::Options m_logOptions;
    // The receive path held bytes back for the log's writer since the status field last looked,
    // and what the field shows of it: the writer catches up in steps, so a hold is shown until
    // a whole refresh interval has gone by without one.
    bool m_bLogHeldSinceStatus = false;
    bool m_bLogHoldShown = false;
    QAction* m_pStartLogAction = nullptr;
    QAction* m_pStopLogAction = nullptr;
};
