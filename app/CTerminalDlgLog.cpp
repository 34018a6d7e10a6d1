// The main window's session log: File > Start Log... asks for a file in Qt's own file dialog
// (in the folder used last time) and a format, and from then on every received and sent byte
// and every link event goes to the log's writer thread; File > Stop Log ends it. While logging,
// the status field that the window leaves empty shows the file's name and size (or, for a
// named pipe nobody reads yet, that it waits for a reader).
//
// The receive path only hands bytes over: the writer thread and its bounded queue take the disk's
// time. A disk slower than the line holds the receive path back while the queue is full (the
// status field says so) rather than losing the log. When the writer gives up (a failed write, the
// file gone from its path, a pipe's reader that fell behind) the timer that refreshes the status
// field finds it and raises one box; panes and port go on.

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <cstring>
#include <utility>

#include "CTerminalDlg.h"
#include "platform/MessageBox.h"
#include "platform/SettingsFile.h"
#include "serial/PortError.h"

using namespace platform;

namespace {

constexpr int kLogStatusIntervalMs = 250;
constexpr int kDefaultGapMs = 100;

// Keys of the settings file.
const char* const kLogFolderKey = "log/folder";
const char* const kLogFormatKey = "log/format";  // "text" or "raw"
const char* const kGapKey = "panes/gap_ms";

qint64 Now() {
    return QDateTime::currentMSecsSinceEpoch();
}

// The folder as the status field shows it in front of the file's name, within room pixels:
// whole ("~" for the home folder), else its last folders behind "…/", else nothing. Whole folder
// names only: a name cut anywhere reads as another name.
QString FolderThatFits(const QString& path, const QFontMetrics& metrics, int room) {
    QString folder = path;
    const QString home = QDir::homePath();
    if (folder == home || folder.startsWith(home + u'/')) {
        folder.replace(0, home.size(), QStringLiteral("~"));
    }
    if (!folder.endsWith(u'/')) {
        folder += u'/';
    }
    if (metrics.horizontalAdvance(folder) <= room) {
        return folder;
    }
    const QString ellipsis = QStringLiteral("\u2026/");
    qsizetype cut = folder.indexOf(u'/', 1);
    while (cut >= 0 && cut + 1 < folder.size()) {
        const QString tail = ellipsis + folder.mid(cut + 1);
        if (metrics.horizontalAdvance(tail) <= room) {
            return tail;
        }
        cut = folder.indexOf(u'/', cut + 1);
    }
    return QString();
}

}  // namespace

QString CTerminalDlg::LineSettingsText(const PortSettings& settings) {
    static const char kParity[] = "NOEMS";
    static const char* const kStopBits[] = {"1", "1.5", "2"};
    return QStringLiteral("%1 %2%3%4")
        .arg(settings.baudRate)
        .arg(settings.byteSize)
        .arg(QLatin1Char(kParity[std::min<int>(settings.parity, 4)]))
        .arg(QLatin1String(kStopBits[std::min<int>(settings.stopBits, 2)]));
}

namespace {}  // namespace

int CTerminalDlg::GapMsSetting() {
    bool ok = false;
    const int gap = SettingsFile().Value(QLatin1String(kGapKey), kDefaultGapMs).toInt(&ok);
    return ok && gap > 0 ? gap : kDefaultGapMs;
}

void CTerminalDlg::AddLogMenuItems() {
    if (!MenuBar() || MenuBar()->actions().isEmpty()) {
        return;
    }
    QMenu* file = MenuBar()->actions().first()->menu();
    QAction* exit = file->actions().isEmpty() ? nullptr : file->actions().first();
    m_pStartLogAction = new QAction(tr("Start Log..."), file);
    m_pStopLogAction = new QAction(tr("Stop Log"), file);
    file->insertAction(exit, m_pStartLogAction);
    file->insertAction(exit, m_pStopLogAction);
    file->insertSeparator(exit);
    connect(m_pStartLogAction, &QAction::triggered, this, [this] { OnCommand(ID_FILE_START_LOG); });
    connect(m_pStopLogAction, &QAction::triggered, this, [this] { OnCommand(ID_FILE_STOP_LOG); });
    m_pStartLogAction->setData(ID_FILE_START_LOG);
    m_pStopLogAction->setData(ID_FILE_STOP_LOG);
    m_logTimer.setInterval(kLogStatusIntervalMs);
    connect(&m_logTimer, &QTimer::timeout, this, &CTerminalDlg::OnLogTimer);
    UpdateLogMenuItems();
}

void CTerminalDlg::UpdateLogMenuItems() {
    if (m_pStartLogAction) {
        m_pStartLogAction->setEnabled(!m_log);
        m_pStopLogAction->setEnabled(m_log != nullptr);
    }
}

void CTerminalDlg::OnStartLog() {
    if (m_log) {
        return;
    }
    const SettingsFile settings;
    QString folder = settings.Value(QLatin1String(kLogFolderKey)).toString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = QDir::homePath();
    }
    const QString textFilter = tr("Text log (*.log)");
    const QString rawFilter = tr("Raw bytes (*.bin)");
    const bool raw = settings.Value(QLatin1String(kLogFormatKey)).toString() == u"raw";

    QFileDialog dialog(this, tr("Start Log"), folder);
    dialog.setObjectName(QStringLiteral("startLogDialog"));
    // Qt's own dialog: the same on every desktop, and tests can drive it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // StartLog asks before it replaces a file, also for a name typed without the dialog's help.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({textFilter, rawFilter});
    dialog.selectNameFilter(raw ? rawFilter : textFilter);
    dialog.setDefaultSuffix(raw ? QStringLiteral("bin") : QStringLiteral("log"));
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        dialog.setDefaultSuffix(filter == rawFilter ? QStringLiteral("bin")
                                                    : QStringLiteral("log"));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString path = dialog.selectedFiles().first();
    const bool rawChosen = dialog.selectedNameFilter() == rawFilter;
    // A settings file that cannot be written only costs the choice next time.
    SettingsFile::Write(QLatin1String(kLogFolderKey), QFileInfo(path).absolutePath());
    SettingsFile::Write(QLatin1String(kLogFormatKey),
                        rawChosen ? QStringLiteral("raw") : QStringLiteral("text"));
    StartLog(path, rawChosen ? SessionLog::Format::Raw : SessionLog::Format::Text);
}

bool CTerminalDlg::StartLog(const QString& path, SessionLog::Format format) {
    const QString caption = tr("Log");
    // Only a file is replaced: a named pipe or a device is written into as it is.
    const QFileInfo existing(path);
    if (existing.exists() && existing.isFile() &&
        MessageBox(this, tr("%1 already exists.\nDo you want to replace it?").arg(path), caption,
                   MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return false;
    }
    SessionLog::Options options = m_logOptions;
    options.gapMs = GapMsSetting();
    auto log = std::make_unique<SessionLog>(path, format, options);
    if (!log->Open()) {
        MessageBox(this,
                   tr("The log file %1 could not be opened:\n%2")
                       .arg(path, DescribeLogFailure(log->OpenError())),
                   caption, MB_ICONERROR);
        return false;
    }
    m_log = std::move(log);
    m_rxTaps.AddFirst(&m_logTap);
    m_bLogHeldSinceStatus = false;
    m_bLogHoldShown = false;
    if (m_bConnected || m_port.IsOpen()) {
        LogEvent(QStringLiteral("log started, COM%1 open at %2")
                     .arg(m_port.Port())
                     .arg(LineSettingsText(MakePortSettings(m_selection))));
    } else {
        LogEvent(QStringLiteral("log started"));
    }
    UpdateLogMenuItems();
    ShowLogStatus();
    m_logTimer.start();
    return true;
}

void CTerminalDlg::OnStopLog() {
    if (!m_log) {
        return;
    }
    LogEvent(QStringLiteral("log stopped"));
    m_log->Close();
    // The writer may still be writing out the queue; it is not waited for here.
    m_rxTaps.Remove(&m_logTap);
    m_endingLogs.push_back(std::move(m_log));
    UpdateLogMenuItems();
    ShowLogStatus();
}

void CTerminalDlg::LogEvent(const QString& text) {
    if (m_log) {
        m_log->AddEvent(text.toStdString(), Now());
    }
}

void CTerminalDlg::LogTx(const uint8_t* bytes, int count) {
    if (m_log && count > 0) {
        m_log->AddBytes(SessionLog::Direction::Tx, bytes, static_cast<std::size_t>(count),
                        GetLineFeedByte(), Now());
    }
}

void CTerminalDlg::OnLogTimer() {
    m_bLogHoldShown = std::exchange(m_bLogHeldSinceStatus, false);
    if (m_log && m_log->IsEnded()) {
        m_rxTaps.Remove(&m_logTap);
        std::unique_ptr<SessionLog> failed = std::move(m_log);
        UpdateLogMenuItems();
        ShowLogStatus();
        ReportLogFailure(*failed);
    }
    for (auto it = m_endingLogs.begin(); it != m_endingLogs.end();) {
        if ((*it)->IsEnded()) {
            // A log stopped by the user can still fail while it writes out its queue.
            std::unique_ptr<SessionLog> ended = std::move(*it);
            it = m_endingLogs.erase(it);
            if (ended->Failure() != 0) {
                ReportLogFailure(*ended);
            }
        } else {
            ++it;
        }
    }
    if (!m_log && m_endingLogs.empty()) {
        m_logTimer.stop();
    }
    ShowLogStatus();
}

void CTerminalDlg::ReportLogFailure(const SessionLog& log) {
    MessageBox(this,
               tr("Logging to %1 stopped: %2.\nBytes written to the file: %3.")
                   .arg(log.Path(), DescribeLogFailure(log.Failure()))
                   .arg(log.BytesWritten()),
               tr("Log"), MB_ICONERROR);
}

QString CTerminalDlg::DescribeLogFailure(int failure) {
    switch (failure) {
        case SessionLog::kFileDeleted:
            return tr("the file was deleted");
        case SessionLog::kFolderRemoved:
            return tr("its folder was removed");
        case SessionLog::kFileRenamed:
            return tr("the file was renamed or moved");
        case SessionLog::kFolderRenamed:
            return tr("its folder was renamed or moved");
        case SessionLog::kFileReplaced:
            return tr("another file has taken its place");
        case SessionLog::kNoReader:
            return tr("no program opened the pipe for reading");
        case SessionLog::kReaderFellBehind:
            return tr("the program reading the pipe did not keep up with the data");
        case EPIPE:
            return tr("the program reading the pipe closed it");
        case ENOSPC:
            return tr("the disk is full");
        case EACCES:
        case EPERM:
        case EROFS:
            return tr("permission denied");
        case ENOENT:
            return tr("the folder does not exist");
        default:
            return QString::fromLocal8Bit(std::strerror(failure));
    }
}

void CTerminalDlg::ShowLogStatus() {
    QLineEdit* field = Item<QLineEdit>(IDC_STATUS_SPARE);
    if (!field) {
        return;
    }
    if (!m_log) {
        field->clear();
        field->setToolTip(QString());
        field->setAccessibleDescription(QString());
        return;
    }
    // The file's name always shows whole, then the size (or that a pipe waits for its reader);
    // the folder gets what room is left, giving way at its start, where it says least.
    const bool waiting = m_log->WaitsForReader();
    const QString size = QLocale::system().formattedDataSize(
        static_cast<qint64>(m_log->BytesWritten()), 1, QLocale::DataSizeTraditionalFormat);
    const QString after = waiting           ? tr("waiting for a reader")
                          : m_bLogHoldShown ? tr("%1, receiving held back").arg(size)
                                            : size;
    const QFileInfo file(m_log->Path());
    const QString name = file.fileName() + u' ' + after;
    const QFontMetrics metrics(field->font());
    const int room = field->contentsRect().width() - 8 - metrics.horizontalAdvance(name);
    const QString shown = FolderThatFits(file.absolutePath(), metrics, room);
    field->setText(shown + name);
    // The whole path, which the narrow field may not show, for the pointer and for a reader.
    const QString logging =
        waiting ? tr("Logging to %1 once a program opens it for reading").arg(m_log->Path())
        : m_bLogHoldShown
            ? tr("Logging to %1; the disk is slower than the line, so receiving waits for it")
                  .arg(m_log->Path())
            : tr("Logging to %1").arg(m_log->Path());
    field->setToolTip(logging);
    field->setAccessibleDescription(logging);
    field->setCursorPosition(0);
}
