// The progress window's figures: bytes of the total, rate and time left, and a size not known.

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>

#include "support/QtTestApp.h"
#include "transfer/TransferProgressDlg.h"

TEST(TransferProgressDlg, FiguresSayBytesOfTotalRateAndTimeLeft) {
    testing_support::QtApp();
    // The expected texts carry a decimal point, which a default locale with a decimal comma could
    // change.
    QLocale::setDefault(QLocale::c());
    // The third argument is elapsed milliseconds and a kB is 1024 bytes: 65536 bytes in 1000 ms
    // make 64.0 kB/s, and the other 65536 need one more second.
    EXPECT_EQ(TransferProgressDlg::FiguresFor(65536, 131072, 1000),
              QStringLiteral("65536 of 131072 bytes, 64.0 kB/s, 0:01 left"));
    EXPECT_EQ(TransferProgressDlg::FiguresFor(1024, 1024 * 121, 1000),
              QStringLiteral("1024 of 123904 bytes, 1.0 kB/s, 2:00 left"));
    // Nothing has moved, so the rate is zero and gives no time left.
    EXPECT_EQ(TransferProgressDlg::FiguresFor(0, 100, 10),
              QStringLiteral("0 of 100 bytes, 0 bytes/s, time left unknown"));
    // A total of 0 means the size is not known, so total and time left drop out.
    EXPECT_EQ(TransferProgressDlg::FiguresFor(2048, 0, 2000),
              QStringLiteral("2048 bytes, 1.0 kB/s"));
}

TEST(TransferProgressDlg, BarAndFiguresAreNamedAndFollowTheProgress) {
    testing_support::QtApp();
    TransferProgressDlg dlg(QStringLiteral("Sending x.bin"), nullptr);
    auto* bar = dlg.findChild<QProgressBar*>(QStringLiteral("transferBar"));
    auto* figures = dlg.findChild<QLabel*>(QStringLiteral("transferFigures"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(figures, nullptr);
    EXPECT_FALSE(bar->accessibleName().isEmpty());
    EXPECT_FALSE(figures->accessibleName().isEmpty());
    dlg.ShowProgress(250, 1000, 100);
    EXPECT_EQ(bar->value(), bar->maximum() / 4);
    EXPECT_EQ(bar->accessibleDescription(), figures->text());
    dlg.ShowProgress(5, 0, 100);
    EXPECT_EQ(bar->maximum(), 0) << "a size not known shows a busy bar";
}
