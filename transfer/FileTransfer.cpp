/*
 * Carries files over the serial line, raw through a RawFileSender or by the lrzsz programs through
 * an LrzszChild. The dialogs collect a method and a path; SendFile or ReceiveFile then checks the
 * line and starts the worker, held in m_pRaw or m_pChild while it runs. Its Progressed signal
 * feeds the progress dialog, and its queued Finished signal leads to a handler that takes the
 * worker out of its member, notes the result on the line and emits Ended. Received bytes pass
 * through TakeRx, which gives them to a running child or watches them for a ZMODEM sender.
 */
#include "FileTransfer.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QTimer>
#include <cstring>

#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/SettingsFile.h"

using namespace platform;

namespace {

// Keys of the settings file.
const char* const kSendFolderKey = "transfer/folder";
const char* const kReceiveFolderKey = "transfer/receive_folder";
const char* const kMethodKey = "transfer/method";
const char* const kAutoStartKey = "transfer/zmodem_autostart";

// Raw has no protocol here and would fall into the default as ZMODEM, so the caller must deal with
// it first, as SendFile does.
LrzszChild::Protocol ProtocolOf(FileTransfer::Method method) {
    switch (method) {
        case FileTransfer::Method::Xmodem:
            return LrzszChild::Protocol::Xmodem;
        case FileTransfer::Method::Xmodem1k:
            return LrzszChild::Protocol::Xmodem1k;
        case FileTransfer::Method::Ymodem:
            return LrzszChild::Protocol::Ymodem;
        default:
            return LrzszChild::Protocol::Zmodem;
    }
}

QString ErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The remembered folder may have been deleted or unmounted since it was stored; the home folder
// then takes its place, as it does when nothing was stored.
QString StartFolder(const char* key) {
    const QString folder = SettingsFile().Value(QLatin1String(key)).toString();
    return folder.isEmpty() || !QFileInfo(folder).isDir() ? QDir::homePath() : folder;
}

}  // namespace

FileTransfer::FileTransfer(TransferLine& line, QWidget* window)
    : QObject(window), m_line(line), m_pWindow(window), m_bAutoStart(AutoStartEnabled()) {}

// The dialog's parent is the window, not this object, so it would stay on the screen if it were
// not closed here.
FileTransfer::~FileTransfer() {
    CloseProgress();
}

// Automatic start counts as on when the settings file has no such key.
bool FileTransfer::AutoStartEnabled() {
    return SettingsFile().Value(QLatin1String(kAutoStartKey), true).toBool();
}

// More than a query: it shows a box when the programs are missing. Callers therefore put it behind
// the tests that should end the action silently, such as IsRunning().
bool FileTransfer::LrzszThere() {
    if (LrzszChild::IsInstalled()) {
        return true;
    }
    MessageBox(m_pWindow,
               tr("XMODEM, YMODEM and ZMODEM need the programs sz and rz, which are not "
                  "installed.\nInstall the package lrzsz (sudo apt install lrzsz)."),
               tr("File Transfer"), MB_ICONEXCLAMATION);
    return false;
}

void FileTransfer::OnSendFile() {
    if (IsRunning()) {
        return;
    }
    // The position in this list is stored in the settings and cast to Method below, so the order
    // must stay that of the enumerators, with Raw at 0. The texts themselves may change freely.
    const QStringList methods{tr("Raw (the file as it is)"), QStringLiteral("XMODEM"),
                              QStringLiteral("XMODEM-1K"), QStringLiteral("YMODEM"),
                              QStringLiteral("ZMODEM")};
    // The stored number can be anything a user typed into the file; the clamp below turns 9 into 4
    // and -1 into 0, so the dialog gets a valid row.
    const int last = SettingsFile().Value(QLatin1String(kMethodKey), 0).toInt();
    bool chosen = false;
    const QString method =
        QInputDialog::getItem(m_pWindow, tr("Send File"), tr("Send the file by:"), methods,
                              std::clamp(last, 0, 4), false, &chosen);
    if (!chosen) {
        return;
    }
    const auto index = static_cast<int>(methods.indexOf(method));
    // Asked before the file dialog, so that nobody picks a file for a method that cannot run. Raw,
    // index 0, needs no outside program.
    if (index > 0 && !LrzszThere()) {
        return;
    }
    QFileDialog dialog(m_pWindow, tr("Send File"), StartFolder(kSendFolderKey));
    dialog.setObjectName(QStringLiteral("sendFileDialog"));
    // Qt's own dialog: the same on every desktop, and tests can drive it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString path = dialog.selectedFiles().first();
    // A settings file that cannot be written only costs the choice next time.
    SettingsFile::Write(QLatin1String(kSendFolderKey), QFileInfo(path).absolutePath());
    // Folder and method are remembered once the file is chosen, even if the transfer then fails to
    // start.
    SettingsFile::Write(QLatin1String(kMethodKey), index);
    SendFile(static_cast<Method>(index), path);
}

void FileTransfer::OnReceiveFile() {
    // The order matters: during a transfer the first test ends the call before LrzszThere() can
    // put up its box.
    if (IsRunning() || !LrzszThere()) {
        return;
    }
    const QStringList protocols{QStringLiteral("XMODEM"), QStringLiteral("YMODEM"),
                                QStringLiteral("ZMODEM")};
    bool chosen = false;
    const QString protocol = QInputDialog::getItem(
        m_pWindow, tr("Receive File"), tr("Receive the file by:"), protocols, 2, false, &chosen);
    if (!chosen) {
        return;
    }
    // XMODEM transmits no file name, so the user has to name the file to write. YMODEM and ZMODEM
    // senders name their files, and for them a folder is enough.
    if (protocol == protocols.first()) {
        QFileDialog dialog(m_pWindow, tr("Receive File"), StartFolder(kReceiveFolderKey));
        dialog.setObjectName(QStringLiteral("receiveFileDialog"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return;
        }
        const QString path = dialog.selectedFiles().first();
        SettingsFile::Write(QLatin1String(kReceiveFolderKey), QFileInfo(path).absolutePath());
        ReceiveFile(LrzszChild::Protocol::Xmodem, path);
        return;
    }
    const QString folder = AskFolder(tr("Receive Files Into"));
    if (!folder.isEmpty()) {
        ReceiveFile(
            protocol == protocols[1] ? LrzszChild::Protocol::Ymodem : LrzszChild::Protocol::Zmodem,
            folder);
    }
}

// Returns an empty string when the user cancels, which the callers take as "do not receive". A
// chosen folder is stored at once and becomes the start folder of the next receive dialog.
QString FileTransfer::AskFolder(const QString& title) {
    QFileDialog dialog(m_pWindow, title, StartFolder(kReceiveFolderKey));
    dialog.setObjectName(QStringLiteral("receiveFolderDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    const QString folder = dialog.selectedFiles().first();
    SettingsFile::Write(QLatin1String(kReceiveFolderKey), folder);
    return folder;
}

// True means that the transfer has started, not that it has succeeded; the result comes later
// through RawFinished or ChildFinished. Apart from the case of a transfer already running, a false
// return follows a box that told the user why.
bool FileTransfer::SendFile(Method method, const QString& path) {
    if (IsRunning()) {
        return false;
    }
    if (!m_line.IsLineUp()) {
        Fail(tr("The serial port is not connected."));
        return false;
    }
    if (method != Method::Raw) {
        return LrzszThere() && StartChild(LrzszChild::Direction::Send, ProtocolOf(method), path);
    }
    m_pRaw = std::make_unique<RawFileSender>(m_line, path);
    if (!m_pRaw->Start()) {
        // The error has to be read before reset() destroys the sender that holds it.
        const int error = m_pRaw->OpenError();
        m_pRaw.reset();
        Fail(tr("%1 could not be opened: %2").arg(path, ErrorText(error)));
        return false;
    }
    connect(m_pRaw.get(), &RawFileSender::Progressed, this, &FileTransfer::ShowRawProgress);
    // Queued, so that RawFinished, which destroys the sender, runs from the event loop and not
    // inside the sender's own emit.
    connect(m_pRaw.get(), &RawFileSender::Finished, this, &FileTransfer::RawFinished,
            Qt::QueuedConnection);
    OpenProgress(tr("Sending %1").arg(QFileInfo(path).fileName()));
    return true;
}

bool FileTransfer::ReceiveFile(LrzszChild::Protocol protocol, const QString& target) {
    if (IsRunning()) {
        return false;
    }
    if (!m_line.IsLineUp()) {
        Fail(tr("The serial port is not connected."));
        return false;
    }
    return LrzszThere() && StartChild(LrzszChild::Direction::Receive, protocol, target);
}

// The caller has checked that no transfer runs and that the line is up. target is the file to
// send, or for a receive the file (XMODEM) or the folder (the others) to write to. A failed start
// leaves m_pChild empty again, so another transfer can be tried.
bool FileTransfer::StartChild(LrzszChild::Direction direction, LrzszChild::Protocol protocol,
                              const QString& target) {
    m_pChild = std::make_unique<LrzszChild>(m_line, direction, protocol, target, m_childOptions);
    if (!m_pChild->Start()) {
        const int error = m_pChild->StartError();
        m_pChild.reset();
        // ENOENT means that the program itself was not found, so the message names it: sz for
        // sending, rz for receiving. Any other errno is shown as the system's text.
        Fail(error == ENOENT ? tr("The program %1 of the package lrzsz is not installed.")
                                   .arg(direction == LrzszChild::Direction::Send ? "sz" : "rz")
                             : tr("The transfer could not start: %1").arg(ErrorText(error)));
        return false;
    }
    connect(m_pChild.get(), &LrzszChild::Progressed, this, &FileTransfer::ShowChildProgress);
    connect(m_pChild.get(), &LrzszChild::Finished, this, &FileTransfer::ChildFinished,
            Qt::QueuedConnection);
    const QString name = LrzszChild::ProtocolName(protocol);
    OpenProgress(direction == LrzszChild::Direction::Send
                     ? tr("Sending %1 by %2").arg(QFileInfo(target).fileName(), name)
                     : tr("Receiving into %1 by %2").arg(target, name));
    return true;
}

void FileTransfer::OpenProgress(const QString& title) {
    CloseProgress();
    m_pProgress = new TransferProgressDlg(title, m_pWindow);
    // With the timer invalid, the first ProgressDue() returns true and the new dialog gets its
    // figures without a wait of 100 ms.
    m_sinceShown.invalidate();
    m_shownHeld = FlowControl::None;
    connect(m_pProgress, &TransferProgressDlg::CancelRequested, this, &FileTransfer::Cancel);
    m_pProgress->show();
}

// May be called with no dialog open. deleteLater() leaves the object alive until control is back
// in the event loop, so dialog code still on the stack can finish, while the cleared pointer keeps
// the progress handlers away from it at once.
void FileTransfer::CloseProgress() {
    if (m_pProgress) {
        m_pProgress->hide();
        m_pProgress->deleteLater();
        m_pProgress = nullptr;
    }
}

// Only passes the request on. The worker stays in its member until its Finished signal arrives,
// and the handler for that closes the dialog and notes the result.
void FileTransfer::Cancel() {
    if (m_pRaw) {
        m_pRaw->Cancel();
    }
    if (m_pChild) {
        m_pChild->Cancel();
        if (m_pProgress) {
            m_pProgress->ShowState(tr("Cancelling..."));
        }
    }
}

void FileTransfer::Fail(const QString& text) {
    MessageBox(m_pWindow, text, tr("File Transfer"), MB_ICONERROR);
}

// A true answer also restarts the interval, so ask only when the figures will be drawn. After a
// drawing at 0 ms, a call at 40 ms gets false and one at 100 ms gets true.
bool FileTransfer::ProgressDue() {
    // A step is a few milliseconds; redrawing the figures after each would cost the transfer more
    // than it shows anybody.
    constexpr int kProgressMs = 100;
    if (m_sinceShown.isValid() && m_sinceShown.elapsed() < kProgressMs) {
        return false;
    }
    m_sinceShown.start();
    return true;
}

void FileTransfer::ShowRawProgress() {
    if (!m_pProgress || !m_pRaw) {
        return;
    }
    // A change in what holds the line is shown at once, past the 100 ms limit; otherwise a sender
    // that stops making progress while held might never get its "waiting" text drawn. In that case
    // ProgressDue() is not asked and its interval runs on.
    const bool heldChanged = m_pRaw->HeldBy() != m_shownHeld;
    m_shownHeld = m_pRaw->HeldBy();
    if (!heldChanged && !ProgressDue()) {
        return;
    }
    m_pProgress->ShowProgress(m_pRaw->Sent(), m_pRaw->Total(), m_pRaw->ElapsedMs());
    switch (m_pRaw->HeldBy()) {
        case FlowControl::XonXoff:
            m_pProgress->ShowState(tr("The line is held: waiting for XON"));
            break;
        case FlowControl::RtsCts:
        case FlowControl::KeepDevice:
            m_pProgress->ShowState(tr("The line is held: waiting for CTS"));
            break;
        case FlowControl::None:
            m_pProgress->ShowState(QString());
            break;
    }
}

void FileTransfer::RawFinished() {
    // Taking the sender out of the member first means that Cancel and ShowRawProgress find nothing
    // to work on while the box below is open. The local pointer keeps it alive for the figures and
    // destroys it on return; a call without a sender does nothing.
    std::unique_ptr<RawFileSender> sender = std::move(m_pRaw);
    if (!sender) {
        return;
    }
    CloseProgress();
    const QString name = QFileInfo(sender->Path()).fileName();
    const QString sent = QString::number(sender->Sent());
    const QString total = QString::number(sender->Total());
    // why goes into the pane in the user's language and logWhy into the log in fixed English. box
    // is filled only for ends that need a message box, so a cancelled transfer gets its line but
    // no box.
    QString why;
    std::string logWhy;
    QString box;
    switch (sender->Ending()) {
        case RawFileSender::End::Running:
        case RawFileSender::End::Done:
            break;
        case RawFileSender::End::Cancelled:
            why = tr("cancelled");
            logWhy = "cancelled";
            break;
        case RawFileSender::End::LineGone:
            // The window's box on the lost line says why; the line says how far it got.
            why = tr("the port closed");
            logWhy = "the port closed";
            break;
        case RawFileSender::End::Refused:
            why = tr("the device refused the write: %1").arg(ErrorText(sender->Error()));
            logWhy = "the device refused the write";
            box = why;
            break;
        case RawFileSender::End::Stalled:
            why = tr("the line took no more bytes");
            logWhy = "the line took no more bytes";
            box =
                tr("The line took no more bytes, so the sending stopped.\nWithout flow control "
                   "the program does not wait for a device that stops taking bytes; if the device "
                   "holds the line back, choose Line > Flow control.");
            break;
        case RawFileSender::End::ReadFailed:
            why = tr("the file could not be read: %1").arg(ErrorText(sender->Error()));
            logWhy = "the file could not be read";
            box = why;
            break;
    }
    //: The TX pane's line after a file was sent as it is: "[sent firmware.bin: 131072 of 131072
    //: bytes]", with why it stopped behind a comma when it did not go out whole.
    const QString pane = why.isEmpty()
                             ? tr("[sent %1: %2 of %3 bytes]").arg(name, sent, total)
                             : tr("[sent %1: %2 of %3 bytes, %4]").arg(name, sent, total, why);
    // A send of a.bin cancelled after 4096 of 131072 bytes gives "[sent a.bin: 4096 of 131072
    // bytes, cancelled]"; with logWhy empty the bracket closes right after "bytes".
    std::string log = "[sent " + name.toStdString() + ": " + sent.toStdString() + " of " +
                      total.toStdString() + " bytes";
    log += logWhy.empty() ? "]" : ", " + logWhy + "]";
    m_line.NoteTransfer(pane, log);
    if (!box.isEmpty()) {
        Fail(tr("Sending %1 stopped after %2 of %3 bytes: %4").arg(name, sent, total, box));
    }
    emit Ended();
}

void FileTransfer::ShowChildProgress() {
    // ProgressDue() comes last because it restarts the interval: it must not be used up when there
    // is nothing to draw.
    if (!m_pProgress || !m_pChild || !ProgressDue()) {
        return;
    }
    m_pProgress->ShowProgress(m_pChild->Done(), m_pChild->Total(), m_pChild->ElapsedMs());
}

void FileTransfer::ChildFinished() {
    // Emptied first for the same reason as in RawFinished: the box further down must not find a
    // finished child still in place.
    std::unique_ptr<LrzszChild> child = std::move(m_pChild);
    if (!child) {
        return;
    }
    CloseProgress();
    const bool sending = child->Way() == LrzszChild::Direction::Send;
    const QString protocol = LrzszChild::ProtocolName(child->Kind());
    // A receive is described by the names of the files that came, joined by commas. Without any,
    // the last part of the target path stands in: the file for XMODEM, the folder's own name for
    // the others.
    const QString what = sending ? QFileInfo(child->Target()).fileName()
                                 : (child->ReceivedNames().isEmpty()
                                        ? QFileInfo(child->Target()).fileName()
                                        : child->ReceivedNames().join(QStringLiteral(", ")));
    QString why;
    QString box;
    switch (child->Ending()) {
        case LrzszChild::End::Running:
        case LrzszChild::End::Done:
            break;
        case LrzszChild::End::Cancelled:
            why = tr("cancelled");
            break;
        case LrzszChild::End::LineGone:
            why = tr("the port closed");
            break;
        case LrzszChild::End::NoAnswer:
            why = tr("the other side did not answer");
            box =
                tr("Nothing came from the other side within %n seconds: it did not start its "
                   "part of the transfer.",
                   nullptr, m_childOptions.startLimitMs / 1000);
            // The limit is shown in whole seconds, the rest cut off: 2500 ms reads as 2. The
            // number also selects the plural form of the translated text.
            break;
        case LrzszChild::End::BadName:
            why = tr("the name %1 is outside the folder").arg(child->RefusedName());
            box = tr("The sender offered the file name %1, which leads outside the folder %2. "
                     "The transfer was refused.")
                      .arg(child->RefusedName(), child->Target());
            break;
        case LrzszChild::End::Refused:
            // What ExitDetail() holds depends on the ending: here it is an errno, under Crashed it
            // is a signal number.
            why = tr("the device refused the write: %1").arg(ErrorText(child->ExitDetail()));
            box = why;
            break;
        case LrzszChild::End::Failed:
            why = tr("%1 failed").arg(child->Program());
            // Both texts go into one arg() call, which replaces the markers in a single pass. With
            // chained calls, a "%2" inside the first text would be taken for the second marker.
            box = tr("The transfer failed. %1 said: %2")
                      .arg(child->Program(),
                           child->LastMessage().isEmpty() ? tr("(nothing)") : child->LastMessage());
            break;
        case LrzszChild::End::Crashed:
            why = tr("%1 ended unexpectedly").arg(child->Program());
            box = tr("The program %1 ended unexpectedly (signal %2). The transfer is incomplete.")
                      .arg(child->Program())
                      .arg(child->ExitDetail());
            break;
    }
    QString pane;
    if (sending) {
        //: "[sent firmware.bin by YMODEM]"
        pane = why.isEmpty() ? tr("[sent %1 by %2]").arg(what, protocol)
                             : tr("[sending %1 by %2 stopped: %3]").arg(what, protocol, why);
    } else {
        //: "[received a.bin, b.bin by ZMODEM into /home/me/in]"
        pane =
            why.isEmpty()
                ? tr("[received %1 by %2 into %3]").arg(what, protocol, child->Target())
                : tr("[receiving by %1 into %2 stopped: %3]").arg(protocol, child->Target(), why);
    }
    // The log words a stopped transfer differently from the pane: a receive into /home/me/in that
    // was cancelled before any file came gives "[received in by ZMODEM, stopped: cancelled]".
    std::string log = (sending ? "[sent " : "[received ") + what.toStdString() + " by " +
                      protocol.toStdString() +
                      (why.isEmpty() ? "]" : ", stopped: " + why.toStdString() + "]");
    m_line.NoteTransfer(pane, log);
    if (!box.isEmpty()) {
        Fail(box);
    }
    // Emitted last, after the result is noted and the box has been shown; the member is already
    // empty, so a slot may start the next transfer.
    emit Ended();
}

// True means that the block has been dealt with and only what is in shown is left to display;
// false means that the caller treats the original block as if this had not been called. A running
// child gets every byte, and shown stays empty so that protocol data does not reach the display.
bool FileTransfer::TakeRx(const uint8_t* bytes, int count, std::vector<uint8_t>& shown) {
    shown.clear();
    if (m_pChild) {
        m_pChild->TakeRx(bytes, count);
        return true;
    }
    if (!m_bAutoStart || !m_detector.MayConcern(bytes, count)) {
        return false;
    }
    // Read before Filter() changes it. If the detector held bytes from an earlier block, or holds
    // some now, shown can differ from this block, and the caller must use shown even when nothing
    // was found.
    const bool held = m_detector.IsHolding();
    const int found = m_detector.Filter(bytes, count, shown);
    if (found == 0 && !held && !m_detector.IsHolding()) {
        // A star that began nothing: the block goes its usual way, to the wireless window too.
        shown.clear();
        return false;
    }
    // One offer at a time: a sender that repeats its request while the box is open does not queue
    // another. During a raw send no offer is made.
    if (found > 0 && !m_bOfferPending && !m_pRaw) {
        m_bOfferPending = true;
        // Not from inside the receive path: the box runs an event loop of its own.
        QTimer::singleShot(0, this, &FileTransfer::OfferAutoStart);
    }
    return true;
}

void FileTransfer::OfferAutoStart() {
    const QString last = StartFolder(kReceiveFolderKey);
    // The values are the positions of the buttons in the list below, so the two orders must be
    // changed together.
    enum { kReceive, kChooseFolder, kIgnore };
    const int choice =
        ChoiceBox(m_pWindow,
                  tr("A ZMODEM sender on the line is waiting to send files.\nReceive them into %1?")
                      .arg(QDir::toNativeSeparators(last)),
                  tr("File Transfer"),
                  //: The buttons of the box that offers to receive a ZMODEM sender's files: into
                  //: the folder it names, into one chosen now, or not at all.
                  {tr("Receive"), tr("Choose Folder..."), tr("Ignore")}, kIgnore);
    // The state is tested again here because a transfer may have been started while the box was
    // open. ReceiveFile repeats the running and line tests, which covers the time spent in the
    // folder dialog.
    if (choice != kIgnore && LrzszThere() && !IsRunning()) {
        const QString folder = choice == kReceive ? last : AskFolder(tr("Receive Files Into"));
        if (!folder.isEmpty()) {
            ReceiveFile(LrzszChild::Protocol::Zmodem, folder);
        }
    }
    // Cleared only now, after the box and a possible folder dialog have closed, and on every path
    // through the function; left set, it would keep TakeRx from ever offering again.
    m_bOfferPending = false;
}
