#pragma once
// The window that shows a running transfer: what goes where, a bar, the bytes done of the total
// with the rate and the time left, and Cancel. It is not modal: the terminal window goes on
// showing what arrives. Closing it is Cancel. The bar, the figures and Cancel carry names for
// screen readers.

#include <QDialog>
#include <cstdint>

class QLabel;
class QProgressBar;
class QPushButton;

class TransferProgressDlg : public QDialog {
    Q_OBJECT
public:
    TransferProgressDlg(const QString& title, QWidget* parent);

    // total 0: not known (the bar then only says it is busy).
    void ShowProgress(std::uint64_t done, std::uint64_t total, qint64 elapsedMs);
    // A second line for why it waits ("Waiting for XON"), empty when it goes on.
    void ShowState(const QString& text);
    QString FiguresText() const;

    // "1.5 MiB/s"-style figures and "1:05" times as the window shows them.
    static QString FiguresFor(std::uint64_t done, std::uint64_t total, qint64 elapsedMs);

signals:
    void CancelRequested();

protected:
    void reject() override;

private:
    QLabel* m_pFigures = nullptr;
    QLabel* m_pState = nullptr;
    QProgressBar* m_pBar = nullptr;
    QPushButton* m_pCancel = nullptr;
};
