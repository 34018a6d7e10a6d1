/*
 * Turns byte counts and elapsed time handed in from outside into a bar position and one line of
 * text; it keeps no counts or clock of its own. ShowProgress sets the bar and takes its wording
 * from the static FiguresFor, which needs no window. The Cancel button and reject() both end in
 * CancelRequested, so stopping the transfer and closing the window are left to whoever receives
 * that signal.
 */
#include "TransferProgressDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TransferProgressDlg::TransferProgressDlg(const QString& title, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("transferProgress"));
    setWindowTitle(title);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* what = new QLabel(title, this);
    layout->addWidget(what);
    m_pBar = new QProgressBar(this);
    m_pBar->setObjectName(QStringLiteral("transferBar"));
    m_pBar->setRange(0, 1000);
    m_pBar->setValue(0);
    m_pBar->setAccessibleName(tr("Transfer progress"));
    layout->addWidget(m_pBar);
    m_pFigures = new QLabel(this);
    m_pFigures->setObjectName(QStringLiteral("transferFigures"));
    m_pFigures->setAccessibleName(tr("Bytes transferred"));
    layout->addWidget(m_pFigures);
    m_pState = new QLabel(this);
    m_pState->setObjectName(QStringLiteral("transferState"));
    layout->addWidget(m_pState);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_pCancel = new QPushButton(tr("Cancel"), this);
    m_pCancel->setObjectName(QStringLiteral("transferCancel"));
    m_pCancel->setAccessibleName(tr("Cancel the transfer"));
    buttons->addWidget(m_pCancel);
    layout->addLayout(buttons);
    connect(m_pCancel, &QPushButton::clicked, this, &TransferProgressDlg::CancelRequested);
    // Starts in the unknown-size state: the bar shows busy until a call brings a total above 0.
    ShowProgress(0, 0, 0);
    resize(420, sizeHint().height());
}

// The base reject() is not called, so the window stays open after the signal.
void TransferProgressDlg::reject() {
    // Escape and the close box stop the transfer; the owner closes the window when it has ended.
    emit CancelRequested();
}

QString TransferProgressDlg::FiguresFor(std::uint64_t done, std::uint64_t total, qint64 elapsedMs) {
    const QLocale locale;
    // Zero elapsed time counts as 1 ms, which keeps the division for the rate finite.
    const double seconds = static_cast<double>(std::max<qint64>(elapsedMs, 1)) / 1000.0;
    const double rate = static_cast<double>(done) / seconds;
    const QString rateText = tr("%1/s").arg(
        locale.formattedDataSize(static_cast<qint64>(rate), 1, QLocale::DataSizeTraditionalFormat));
    if (total == 0) {
        //: Bytes transferred so far of a file whose size is not known, and the rate.
        return tr("%n bytes, %1", nullptr,
                  static_cast<int>(std::min<std::uint64_t>(done, INT32_MAX)))
            .arg(rateText);
    }
    QString left = tr("time left unknown");
    // Without a byte done there is no rate to divide by, so the time left stays unknown.
    if (rate > 0 && done > 0) {
        // Capping done at total keeps the unsigned subtraction from wrapping; 0.5 rounds to the
        // nearest second. With 4096 of 131072 bytes after 1000 ms, 126976 / 4096 gives 31, shown
        // as "0:31 left". Minutes don't roll over into hours: 3725 s reads "62:05 left".
        const auto secondsLeft =
            static_cast<qint64>(static_cast<double>(total - std::min(done, total)) / rate + 0.5);
        left =
            tr("%1:%2 left").arg(secondsLeft / 60).arg(secondsLeft % 60, 2, 10, QLatin1Char('0'));
    }
    //: Bytes done of the file's bytes, the rate and the time left: "4096 of 131072 bytes, ...".
    return tr("%1 of %2 bytes, %3, %4").arg(done).arg(total).arg(rateText, left);
}

void TransferProgressDlg::ShowProgress(std::uint64_t done, std::uint64_t total, qint64 elapsedMs) {
    if (total == 0) {
        m_pBar->setRange(0, 0);
    } else {
        // The range is set again each time because a call with total 0 leaves it at 0 to 0.
        m_pBar->setRange(0, 1000);
        // Thousandths fit the bar's int whatever the file size: 4096 of 131072 gives 31.
        m_pBar->setValue(static_cast<int>(std::min<std::uint64_t>(done, total) * 1000 / total));
    }
    const QString figures = FiguresFor(done, total, elapsedMs);
    m_pFigures->setText(figures);
    m_pBar->setAccessibleDescription(figures);
}

void TransferProgressDlg::ShowState(const QString& text) {
    m_pState->setText(text);
    // An empty text hides the label, so it takes no room in the layout.
    m_pState->setVisible(!text.isEmpty());
}

QString TransferProgressDlg::FiguresText() const {
    return m_pFigures->text();
}
