// The session log's menu items, status field and box (LogControls.h).

#include "LogControls.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/Dialog.h"
#include "platform/MessageBox.h"
#include "platform/SettingsFile.h"
#include "res/resource.h"

using namespace platform;

namespace {

// Each tick refreshes the size shown and looks whether a log has ended by itself, so a failure is
// noticed about a quarter of a second after it happens.
constexpr int kLogStatusIntervalMs = 250;
// Stands in when the gap setting is missing, is no whole number, or is zero or negative.
constexpr int kDefaultGapMs = 100;

// Keys of the settings file.
const char* const kLogFolderKey = "log/folder";
const char* const kLogFormatKey = "log/format";  // "text" or "raw"
const char* const kGapKey = "panes/gap_ms";

// Wall-clock milliseconds since the epoch; events and sent bytes are stamped from this one clock.
qint64 Now() {
    return QDateTime::currentMSecsSinceEpoch();
}

// The folder as the status field shows it in front of the file's name, within room pixels:
// whole ("~" for the home folder), else its last folders behind "…/", else nothing. Whole folder
// names only: a name cut anywhere reads as another name.
QString FolderThatFits(const QString& path, const QFontMetrics& metrics, int room) {
    QString folder = path;
    const QString home = QDir::homePath();
    // The slash after the home folder keeps a neighbour out: with the home folder /home/ann,
    // /home/anna/logs must not become ~a/logs.
    if (folder == home || folder.startsWith(home + u'/')) {
        folder.replace(0, home.size(), QStringLiteral("~"));
    }
    // The root folder already ends in a slash and gets no second one; the file's name is appended
    // directly to the result.
    if (!folder.endsWith(u'/')) {
        folder += u'/';
    }
    if (metrics.horizontalAdvance(folder) <= room) {
        return folder;
    }
    const QString ellipsis = QStringLiteral("\u2026/");
    // The search starts at 1 to pass over the leading slash, and each round drops one more folder
    // from the front: /var/log/tty/ is tried as …/log/tty/, then as …/tty/. At the closing slash
    // nothing is left behind the cut, so the loop ends and the file's name stands alone. A
    // negative room, from a name wider than the field, fits no folder and ends the same way.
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

// Parity and stop bits are indexes into the two tables, capped at the last entry so that a larger
// value cannot read past the end. 115200 baud, 8 bits, parity 0 and stop bits 0 give "115200 8N1";
// stop bits 2 would end it in 2.
QString LogControls::LineSettingsText(const PortSettings& settings) {
    static const char kParity[] = "NOEMS";
    static const char* const kStopBits[] = {"1", "1.5", "2"};
    return QStringLiteral("%1 %2%3%4")
        .arg(settings.baudRate)
        .arg(settings.byteSize)
        .arg(QLatin1Char(kParity[std::min<int>(settings.parity, 4)]))
        .arg(QLatin1String(kStopBits[std::min<int>(settings.stopBits, 2)]));
}

// The settings file is read at each call, so an edited value counts from the next log on. Text
// that is no number leaves ok false, and 0 or -5 fails the second test; both give the default.
int LogControls::GapMsSetting() {
    bool ok = false;
    const int gap = SettingsFile().Value(QLatin1String(kGapKey), kDefaultGapMs).toInt(&ok);
    return ok && gap > 0 ? gap : kDefaultGapMs;
}

LogControls::LogControls(Dialog& window, RxTapList& taps, std::function<uint8_t()> lineFeedByte,
                         std::function<QString()> openLine)
    : m_window(window),
      m_taps(taps),
      m_lineFeedByte(std::move(lineFeedByte)),
      m_openLine(std::move(openLine)) {
    // The timer is only set up here; StartLog starts it, and OnLogTimer stops it once no log is
    // left.
    m_logTimer.setInterval(kLogStatusIntervalMs);
    QObject::connect(&m_logTimer, &QTimer::timeout, [this] { OnLogTimer(); });
}

void LogControls::AddMenuItems(QMenu* file, QAction* before) {
    m_pStartLogAction = new QAction(tr("Start Log..."), file);
    m_pStopLogAction = new QAction(tr("Stop Log"), file);
    file->insertAction(before, m_pStartLogAction);
    file->insertAction(before, m_pStopLogAction);
    file->insertSeparator(before);
    // The timer goes with this object: no item reaches it after it has gone.
    QObject::connect(m_pStartLogAction, &QAction::triggered, &m_logTimer, [this] { OnStartLog(); });
    QObject::connect(m_pStopLogAction, &QAction::triggered, &m_logTimer, [this] { StopLog(); });
    m_pStartLogAction->setData(ID_FILE_START_LOG);
    m_pStopLogAction->setData(ID_FILE_STOP_LOG);
    UpdateMenuItems();
}

void LogControls::UpdateMenuItems() {
    // Null until AddMenuItems has run; both items are made there together, so one test covers
    // both. A stopped log that is still writing out its queue is no longer in m_log and does not
    // keep a new one from starting.
    if (m_pStartLogAction) {
        m_pStartLogAction->setEnabled(!m_log);
        m_pStopLogAction->setEnabled(m_log != nullptr);
    }
}

void LogControls::OnStartLog() {
    if (m_log) {
        return;
    }
    const SettingsFile settings;
    QString folder = settings.Value(QLatin1String(kLogFolderKey)).toString();
    // The remembered folder may have been deleted or unmounted since the last log.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = QDir::homePath();
    }
    const QString textFilter = tr("Text log (*.log)");
    const QString rawFilter = tr("Raw bytes (*.bin)");
    const bool raw = settings.Value(QLatin1String(kLogFormatKey)).toString() == u"raw";

    QFileDialog dialog(&m_window, tr("Start Log"), folder);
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
    // The suffix is added to a name typed without one, so it has to follow the filter when the
    // user switches it in the open dialog.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        dialog.setDefaultSuffix(filter == rawFilter ? QStringLiteral("bin")
                                                    : QStringLiteral("log"));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString path = dialog.selectedFiles().first();
    // The filter decides the format, not the name's ending: capture.bin chosen under the text
    // filter is written as text.
    const bool rawChosen = dialog.selectedNameFilter() == rawFilter;
    // A settings file that cannot be written only costs the choice next time.
    SettingsFile::Write(QLatin1String(kLogFolderKey), QFileInfo(path).absolutePath());
    SettingsFile::Write(QLatin1String(kLogFormatKey),
                        rawChosen ? QStringLiteral("raw") : QStringLiteral("text"));
    StartLog(path, rawChosen ? SessionLog::Format::Raw : SessionLog::Format::Text);
}

// Returns false when the user keeps the existing file or the new one cannot be opened; m_log, the
// menu and the status field are then as before.
bool LogControls::StartLog(const QString& path, SessionLog::Format format) {
    const QString caption = tr("Log");
    // Only a file is replaced: a named pipe or a device is written into as it is.
    const QFileInfo existing(path);
    if (existing.exists() && existing.isFile() &&
        MessageBox(&m_window, tr("%1 already exists.\nDo you want to replace it?").arg(path),
                   caption, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return false;
    }
    SessionLog::Options options = m_logOptions;
    options.gapMs = GapMsSetting();
    // Held in a local until Open succeeds, so a log that failed to open is not seen by the menu,
    // the timer or LogEvent.
    auto log = std::make_unique<SessionLog>(path, format, options);
    if (!log->Open()) {
        MessageBox(&m_window,
                   tr("The log file %1 could not be opened:\n%2")
                       .arg(path, DescribeLogFailure(log->OpenError())),
                   caption, MB_ICONERROR);
        return false;
    }
    m_log = std::move(log);
    m_taps.AddFirst(&m_logTap);
    // A hold noted during an earlier log must not show beside the new one.
    m_bLogHeldSinceStatus = false;
    m_bLogHoldShown = false;
    const QString openLine = m_openLine();
    // LogEvent writes through m_log, so this has to come after the log is put there. The line
    // settings are added when the callback names an open line.
    LogEvent(openLine.isEmpty() ? QStringLiteral("log started")
                                : QStringLiteral("log started, %1").arg(openLine));
    UpdateMenuItems();
    ShowLogStatus();
    m_logTimer.start();
    return true;
}

void LogControls::StopLog() {
    if (!m_log) {
        return;
    }
    // The closing event has to be queued before Close, and while m_log still holds the log.
    LogEvent(QStringLiteral("log stopped"));
    m_log->Close();
    // The writer may still be writing out the queue; it is not waited for here.
    m_taps.Remove(&m_logTap);
    // The move leaves m_log null, which is what enables Start Log and clears the status field
    // below. The timer keeps running and drops the log from this list once its writer has ended.
    m_endingLogs.push_back(std::move(m_log));
    UpdateMenuItems();
    ShowLogStatus();
}

void LogControls::LogEvent(const QString& text) {
    if (m_log) {
        m_log->AddEvent(text.toStdString(), Now());
    }
}

void LogControls::LogTx(const uint8_t* bytes, int count) {
    // The count is tested before the cast, which would turn a negative one into a huge size. The
    // line feed byte is asked for at each call, so a change of it applies to the next bytes sent.
    if (m_log && count > 0) {
        m_log->AddBytes(SessionLog::Direction::Tx, bytes, static_cast<std::size_t>(count),
                        m_lineFeedByte(), Now());
    }
}

// The first hold is shown at once; later ones merely set the flag for the next tick, so a burst of
// them does not redraw the field each time.
void LogControls::NoteReceiveHeld() {
    m_bLogHeldSinceStatus = true;
    if (!m_bLogHoldShown) {
        m_bLogHoldShown = true;
        ShowLogStatus();
    }
}

void LogControls::OnLogTimer() {
    // The text stays for as long as each interval brings a hold. One hold just after a tick shows
    // at once, survives the next tick, which takes the flag and clears it, and goes at the one
    // after: between 250 and 500 ms in all.
    m_bLogHoldShown = std::exchange(m_bLogHeldSinceStatus, false);
    // A log found ended here stopped by itself, since StopLog takes the log out of m_log.
    if (m_log && m_log->IsEnded()) {
        m_taps.Remove(&m_logTap);
        // Taken out of m_log before the box opens, so a tick that comes during the box finds no
        // running log and does not report it again. The local keeps the log alive for its path and
        // byte count.
        std::unique_ptr<SessionLog> failed = std::move(m_log);
        UpdateMenuItems();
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
    // A log stopped by the user keeps the timer going until its queue is written out, or its late
    // failure would go untold.
    if (!m_log && m_endingLogs.empty()) {
        m_logTimer.stop();
    }
    ShowLogStatus();
}

void LogControls::ReportLogFailure(const SessionLog& log) {
    MessageBox(&m_window,
               tr("Logging to %1 stopped: %2.\nBytes written to the file: %3.")
                   .arg(log.Path(), DescribeLogFailure(log.Failure()))
                   .arg(log.BytesWritten()),
               tr("Log"), MB_ICONERROR);
}

// Takes the log's own codes and errno values in one int, from OpenError as well as from Failure. A
// new code needs a case here, or it falls to the default and is described as if it were an errno.
QString LogControls::DescribeLogFailure(int failure) {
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
            // The system's text comes in the locale's encoding, hence the conversion.
            return QString::fromLocal8Bit(std::strerror(failure));
    }
}

void LogControls::ShowLogStatus() {
    QLineEdit* field = m_window.Item<QLineEdit>(IDC_STATUS_SPARE);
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
    // Units of 1024 with one decimal, written as the system's locale does: 1536 bytes show as 1.5
    // kB in English.
    const QString size = QLocale::system().formattedDataSize(
        static_cast<qint64>(m_log->BytesWritten()), 1, QLocale::DataSizeTraditionalFormat);
    // Waiting for a reader comes before a hold, here and in the tool tip, so both tell the same
    // state.
    const QString after = waiting           ? tr("waiting for a reader")
                          : m_bLogHoldShown ? tr("%1, receiving held back").arg(size)
                                            : size;
    const QFileInfo file(m_log->Path());
    const QString name = file.fileName() + u' ' + after;
    const QFontMetrics metrics(field->font());
    // What the name and size leave, less 8 pixels: a field 300 wide with 180 of text leaves 112
    // for the folder.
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
    // Setting the text puts the cursor at its end, and a text too long for the field would then
    // show its tail; this brings the start back into view.
    field->setCursorPosition(0);
}
