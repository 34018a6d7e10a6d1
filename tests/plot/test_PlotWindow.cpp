// The plot window offscreen, fed as the main window feeds it, through its receive tap: curves and
// legend from the lines received, the series' boxes with their last values, hide and show, the
// axes' choices, Pause, Clear, the window of samples, hover, both saves, the kept size and place,
// a one-sample spike in a million samples seen in the drawn picture, and a resize drawn anew. The
// main window's side (Tools > Plot, the receive path) is in tests/app/test_TerminalPlot.cpp.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <cmath>
#include <memory>

#include "platform/MessageBoxRecorder.h"
#include "platform/Messages.h"
#include "platform/SettingsFile.h"
#include "plot/CPlotWnd.h"
#include "support/QtTestApp.h"
#include "support/TempPortMap.h"

using testing_support::QtApp;
using testing_support::WaitUntil;

namespace {

class PlotWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        QtApp();
        m_config = std::make_unique<TempPortMap>();  // a settings file of the test's own
        m_boxes = std::make_unique<platform::MessageBoxRecorder>();
        m_wnd = std::make_unique<CPlotWnd>();
        m_wnd->resize(900, 560);
        m_wnd->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_wnd.get()));
    }
    void TearDown() override {
        m_wnd.reset();
        m_boxes.reset();
        m_config.reset();
    }

    // As the receive path hands blocks on: the tap's interface, one arrival time per block.
    void Receive(const QByteArray& bytes, qint64 timeMs = 0) {
        RxTap& tap = *m_wnd;
        tap.OnReceived(bytes, timeMs ? QDateTime::fromMSecsSinceEpoch(timeMs, Qt::UTC)
                                     : QDateTime::currentDateTimeUtc());
    }
    // The sine and square wave a test device sends, lines first..last-1, in reads of odd sizes.
    QByteArray Waves(int first, int last) {
        QByteArray text;
        for (int i = first; i < last; ++i) {
            text += QStringLiteral("sin:%1 sq:%2\r\n")
                        .arg(std::sin(i * 0.1), 0, 'g', 6)
                        .arg((i / 20) % 2 ? 1 : -1)
                        .toLatin1();
        }
        return text;
    }
    void ReceiveInReads(const QByteArray& text, int read = 37) {
        for (qsizetype at = 0; at < text.size(); at += read) {
            Receive(text.mid(at, read));
        }
    }
    // The bounds of a series' band.
    QLineSeries* Upper(int series) { return m_wnd->Band(series)->upperSeries(); }
    QLineSeries* Lower(int series) { return m_wnd->Band(series)->lowerSeries(); }
    // Every point the chart was handed for a series: its line's, or its band's.
    QList<QPointF> Drawn(int series) {
        return m_wnd->Line(series)->points() + Upper(series)->points() + Lower(series)->points();
    }
    qsizetype PointsDrawn(int series) { return Drawn(series).size(); }
    double MaxDrawn(int series) {
        double greatest = -INFINITY;
        for (const QPointF& point : Drawn(series)) {
            greatest = std::max(greatest, point.y());
        }
        return greatest;
    }
    double MinDrawn(int series) {
        double least = INFINITY;
        for (const QPointF& point : Drawn(series)) {
            least = std::min(least, point.y());
        }
        return least;
    }
    // The legend's entries as the user sees them.
    QList<QLegendMarker*> Entries() {
        QList<QLegendMarker*> shown;
        for (QLegendMarker* marker : m_wnd->Chart()->legend()->markers()) {
            if (marker->isVisible()) {
                shown.append(marker);
            }
        }
        return shown;
    }

    std::unique_ptr<TempPortMap> m_config;
    std::unique_ptr<platform::MessageBoxRecorder> m_boxes;
    std::unique_ptr<CPlotWnd> m_wnd;
};

}  // namespace

TEST_F(PlotWindowTest, LinesBecomeCurvesWithLegendAndLastValues) {
    ReceiveInReads(Waves(0, 300));
    ASSERT_EQ(m_wnd->Samples().SeriesCount(), 2);
    EXPECT_EQ(m_wnd->Samples().End(), 300u);
    m_wnd->Redraw();
    // Legend entries named after the series, one each.
    QApplication::processEvents();
    const QList<QLegendMarker*> markers = Entries();
    ASSERT_EQ(markers.size(), 2);
    EXPECT_EQ(markers[0]->label(), "sin");
    EXPECT_EQ(markers[1]->label(), "sq");
    // 300 samples in a window of 1000 over a plot some hundred pixels wide: drawn as they are,
    // as lines (a band of them would have no height).
    EXPECT_EQ(m_wnd->Line(0)->count(), 300);
    EXPECT_EQ(PointsDrawn(0), 300);
    EXPECT_EQ(m_wnd->Line(1)->points().back(), QPointF(300, -1));
    EXPECT_EQ(markers[1]->brush().color(), m_wnd->Line(1)->pen().color());
    // The boxes beside the chart name each series with its last value, for the eye and the bus.
    ASSERT_TRUE(WaitUntil([&] { return m_wnd->SeriesBox(1)->text() == "sq: -1"; }));
    EXPECT_EQ(m_wnd->SeriesBox(0)->text(),
              QStringLiteral("sin: %1").arg(std::sin(299 * 0.1), 0, 'g', 6));
    EXPECT_EQ(m_wnd->SeriesBox(1)->accessibleName(), "sq");
    EXPECT_EQ(m_wnd->SeriesBox(1)->accessibleDescription(), "last value -1");
    EXPECT_EQ(m_wnd->accessibleName(), "Plot");
}

TEST_F(PlotWindowTest, LegendAndBoxesHideAndShowASeries) {
    ReceiveInReads(Waves(0, 50));
    m_wnd->Redraw();
    QCheckBox* box = m_wnd->SeriesBox(0);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    EXPECT_FALSE(m_wnd->Line(0)->isVisible());
    EXPECT_FALSE(m_wnd->Band(0)->isVisible());
    EXPECT_TRUE(m_wnd->Line(1)->isVisible());
    // Its legend entry stays, to be clicked back.
    QLegendMarker* marker = m_wnd->Chart()->legend()->markers(m_wnd->Line(0)).front();
    QApplication::processEvents();
    EXPECT_TRUE(marker->isVisible());
    emit marker->clicked();
    EXPECT_TRUE(m_wnd->Line(0)->isVisible());
    EXPECT_TRUE(m_wnd->Band(0)->isVisible());
    EXPECT_TRUE(box->isChecked());
    // Still one entry a series.
    QApplication::processEvents();
    EXPECT_EQ(Entries().size(), 2);
    // A hidden series counts for no autoscale.
    emit marker->clicked();
    m_wnd->Redraw();
    const auto* y = static_cast<QValueAxis*>(m_wnd->Chart()->axes(Qt::Vertical).front());
    EXPECT_LT(y->max(), 1.2);
    EXPECT_GT(y->min(), -1.2);
    EXPECT_EQ(PointsDrawn(0), 0);
}

TEST_F(PlotWindowTest, AxesWindowPauseAndClear) {
    // Fixed y range, typed by the user.
    m_wnd->SetYRange(-5, 5);
    ReceiveInReads(Waves(0, 100));
    m_wnd->Redraw();
    auto* y = static_cast<QValueAxis*>(m_wnd->Chart()->axes(Qt::Vertical).front());
    EXPECT_EQ(y->min(), -5);
    EXPECT_EQ(y->max(), 5);
    m_wnd->SetYRange(0, 0);  // autoscale again
    m_wnd->Redraw();
    EXPECT_LT(y->max(), 1.2);

    // A window of 50 samples keeps the newest 50; the x axis runs over their numbers.
    m_wnd->SetWindowSamples(50);
    EXPECT_EQ(m_wnd->Samples().First(), 50u);
    m_wnd->Redraw();
    auto* x = static_cast<QValueAxis*>(m_wnd->Chart()->axes(Qt::Horizontal).front());
    EXPECT_EQ(x->min(), 51);
    EXPECT_EQ(x->max(), 100);

    // Time of arrival: a time axis over the samples' times.
    m_wnd->Clear();
    Receive("sin:0 sq:0\n", 1'700'000'000'000);
    Receive("sin:1 sq:0\n", 1'700'000'002'000);
    m_wnd->SetXAxis(CPlotWnd::XAxis::Time);
    const auto* time = qobject_cast<QDateTimeAxis*>(m_wnd->Chart()->axes(Qt::Horizontal).front());
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->max().toMSecsSinceEpoch(), 1'700'000'002'000);
    EXPECT_EQ(m_wnd->Line(0)->points().back(), QPointF(1'700'000'002'000.0, 1));
    m_wnd->SetXAxis(CPlotWnd::XAxis::SampleNumber);

    // Pause: the curve stands still, the samples still come in.
    m_wnd->Redraw();
    const QList<QPointF> before = Drawn(0);
    m_wnd->SetPaused(true);
    ReceiveInReads(Waves(100, 130));
    QTest::qWait(150);  // frames would be drawn meanwhile, were it not paused
    EXPECT_EQ(Drawn(0), before);
    EXPECT_EQ(m_wnd->Samples().End(), 32u);
    m_wnd->SetPaused(false);
    ASSERT_TRUE(WaitUntil([&] { return Drawn(0) != before; }));

    m_wnd->Clear();
    EXPECT_EQ(m_wnd->Samples().End(), 0u);
    EXPECT_TRUE(m_wnd->Chart()->series().isEmpty());
    EXPECT_EQ(m_wnd->SeriesBox(0), nullptr);
    Receive("a=1\n");
    EXPECT_EQ(m_wnd->Parser().Names(), std::vector<std::string>{"a"});
}

TEST_F(PlotWindowTest, TypedWindowTakesEffectWhenTypedNotDigitByDigit) {
    ReceiveInReads(Waves(0, 100));
    auto* field = m_wnd->findChild<QSpinBox*>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->accessibleName(), "Window of samples");
    field->setFocus();
    field->selectAll();
    // "20" on the way to "200" would have thrown away 80 samples.
    QTest::keyClicks(field, "200");
    EXPECT_EQ(m_wnd->Samples().Window(), 1000u);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(m_wnd->Samples().Window(), 200u);
    EXPECT_EQ(m_wnd->Samples().First(), 0u);
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(m_wnd->Samples().Window(), 201u);
}

TEST_F(PlotWindowTest, HoverAndSkippedLines) {
    Receive("x:1 y:10\nbanner v1.0 ready\nx:2\nnan\n");
    EXPECT_EQ(m_wnd->ValuesAt(1.2), "sample 1   x: 1   y: 10");
    EXPECT_EQ(m_wnd->ValuesAt(2.4), "sample 2   x: 2");
    EXPECT_EQ(m_wnd->ValuesAt(99), "sample 2   x: 2");
    QLabel* skipped = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        for (QLabel* label : m_wnd->findChildren<QLabel*>()) {
            if (label->text() == "2 lines not plotted") {
                skipped = label;
            }
        }
        return skipped != nullptr;
    }));
}

TEST_F(PlotWindowTest, SaveDataWritesEveryKeptSampleAsSent) {
    m_wnd->SetWindowSamples(1000);
    const qint64 t0 = QDateTime(QDate(2027, 1, 4), QTime(20, 11, 14, 123)).toMSecsSinceEpoch();
    Receive("t:21.5,h:40\n", t0);
    Receive("t:-0.25\n", t0 + 1000);
    Receive("t:1e-300 h:\"x\"\n", t0 + 2000);  // h's value is no number
    QTemporaryDir dir;
    const QString path = dir.filePath("plot.csv");
    QString error = "not ended";
    QObject::connect(m_wnd.get(), &CPlotWnd::Saved,
                     [&](const QString&, const QString& e) { error = e; });
    ASSERT_TRUE(m_wnd->SaveData(path));
    EXPECT_TRUE(m_wnd->IsSaving());
    ASSERT_TRUE(WaitUntil([&] { return !m_wnd->IsSaving(); }));
    EXPECT_EQ(error, "");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              "time,t,h\n"
              "2027-01-04T20:11:14.123,21.5,40\n"
              "2027-01-04T20:11:15.123,-0.25,\n"
              "2027-01-04T20:11:16.123,1e-300,\n");
    // A folder that is not there: told in the signal (and the box), nothing written.
    ASSERT_TRUE(m_wnd->SaveData(dir.filePath("no/such/plot.csv")));
    ASSERT_TRUE(WaitUntil([&] { return !m_wnd->IsSaving(); }));
    EXPECT_NE(error, "");
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_TRUE(m_boxes->Boxes()[0].text.startsWith(dir.filePath("no/such/plot.csv") +
                                                    " could not be written:\n"));
    EXPECT_EQ(m_boxes->Boxes()[0].icon, platform::MB_ICONERROR);
    EXPECT_EQ(m_boxes->Boxes()[0].over, m_wnd.get());
}

TEST_F(PlotWindowTest, ASaveThatFailsAfterTheWindowClosedIsToldOverTheWindowThatOpenedIt) {
    QWidget opener;
    opener.show();
    m_wnd->SetOpener(&opener);
    Receive("t:1\n");
    QTemporaryDir dir;
    ASSERT_TRUE(m_wnd->SaveData(dir.filePath("no/such/plot.csv")));
    m_wnd->close();  // before the writer's answer, which comes through the event loop
    ASSERT_TRUE(WaitUntil([&] { return !m_wnd->IsSaving(); }));
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].over, &opener);
}

TEST_F(PlotWindowTest, SaveImageIsThePlotAsShown) {
    ReceiveInReads(Waves(0, 200));
    m_wnd->Redraw();
    QTemporaryDir dir;
    const QString path = dir.filePath("plot.png");
    ASSERT_TRUE(m_wnd->SaveImage(path));
    ASSERT_TRUE(WaitUntil([&] { return !m_wnd->IsSaving(); }));
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 300);
    // The sine's colour is in it.
    const QRgb sine = m_wnd->Band(0)->pen().color().rgb();
    int sinePixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            sinePixels += image.pixel(x, y) == sine;
        }
    }
    EXPECT_GT(sinePixels, 100);
}

TEST_F(PlotWindowTest, SizeAndPlaceAreKept) {
    m_wnd->setGeometry(40, 50, 700, 400);
    const QSize size = m_wnd->size();
    m_wnd->close();
    const QStringList kept = platform::SettingsFile().Value("plot/geometry").toString().split(' ');
    ASSERT_EQ(kept.size(), 4);
    EXPECT_EQ(kept[2].toInt(), size.width());
    EXPECT_EQ(kept[3].toInt(), size.height());
    CPlotWnd again;
    ASSERT_TRUE(again.RestoreGeometry());
    EXPECT_EQ(again.size(), size);
}

TEST_F(PlotWindowTest, SpikeInAMillionSamplesIsOnScreen) {
    // On a thin band, which is drawn as its line, and on a band of half the spike's height, which
    // is drawn as a band.
    for (const double band : {0.5, 50.0}) {
        m_wnd->Clear();
        m_wnd->SetWindowSamples(1000000);
        const QByteArray up = "v:" + QByteArray::number(band) + "\n";
        const QByteArray down = "v:" + QByteArray::number(-band) + "\n";
        QByteArray text;
        text.reserve(8 * 1000000);
        constexpr int kSpike = 654321;
        for (int i = 0; i < 1000000; ++i) {
            text += i == kSpike ? "v:100\n" : (i % 2 ? up : down);
        }
        for (qsizetype at = 0; at < text.size(); at += 4096) {
            Receive(text.mid(at, 4096));
        }
        ASSERT_EQ(m_wnd->Samples().End(), 1000000u);
        m_wnd->Redraw();
        EXPECT_EQ(MaxDrawn(0), 100) << band;
        EXPECT_EQ(MinDrawn(0), -band) << band;
        EXPECT_EQ(m_wnd->Line(0)->count() == 0, band == 50.0) << band;
        // About two points per pixel column, the line's or the band's upper and lower bound
        // together (the plot area was measured before the axis' labels took their new width).
        EXPECT_LE(PointsDrawn(0), 2 * (m_wnd->Chart()->plotArea().width() + 20)) << band;
        // And in the picture: the series' colour in the top tenth of the plot area, near the
        // spike's x, and nowhere else up there.
        QApplication::processEvents();
        const QImage image = m_wnd->grab().toImage();
        const QRgb colour = m_wnd->Line(0)->pen().color().rgb();
        const QRectF area = m_wnd->Chart()->plotArea();
        const QPoint origin = m_wnd->findChild<QChartView*>()->mapTo(m_wnd.get(), QPoint(0, 0));
        const double spikeX = area.left() + area.width() * kSpike / 999999.0 + origin.x();
        int near = 0;
        int elsewhere = 0;
        for (int y = static_cast<int>(area.top()) + origin.y() + 2;
             y < area.top() + origin.y() + area.height() / 10; ++y) {
            for (int x = static_cast<int>(area.left()) + origin.x(); x < area.right() + origin.x();
                 ++x) {
                if (image.pixel(x, y) == colour) {
                    (std::abs(x - spikeX) <= 3 ? near : elsewhere) += 1;
                }
            }
        }
        EXPECT_GT(near, 0) << band;
        EXPECT_EQ(elsewhere, 0) << band;
    }
}

TEST_F(PlotWindowTest, WiderWindowIsDrawnToItsNewColumnsWithoutNewLines) {
    // A band: every column of 100,000 samples over the plot's width holds both values.
    m_wnd->SetWindowSamples(100000);
    QByteArray text;
    for (int i = 0; i < 100000; ++i) {
        text += i % 2 ? "v:0.5\n" : "v:-0.5\n";
    }
    for (qsizetype at = 0; at < text.size(); at += 4096) {
        Receive(text.mid(at, 4096));
    }
    m_wnd->Redraw();
    QApplication::processEvents();
    const qsizetype narrow = PointsDrawn(0);
    EXPECT_LE(narrow, 2 * (m_wnd->Chart()->plotArea().width() + 20));
    m_wnd->resize(1500, 560);
    ASSERT_TRUE(WaitUntil([&] { return m_wnd->Chart()->plotArea().width() > 1000; }));
    // Two points a column again, over the wider plot, though no line came.
    ASSERT_TRUE(
        WaitUntil([&] { return PointsDrawn(0) >= 2 * (m_wnd->Chart()->plotArea().width() - 20); }));
    EXPECT_GT(PointsDrawn(0), narrow + 600);
    EXPECT_EQ(MaxDrawn(0), 0.5);
    EXPECT_EQ(MinDrawn(0), -0.5);
    // A band, filled in the series' colour, instead of the line.
    EXPECT_EQ(m_wnd->Line(0)->count(), 0);
    EXPECT_EQ(m_wnd->Band(0)->brush().color(), m_wnd->Line(0)->pen().color());
}

TEST_F(PlotWindowTest, ScreenReadersFindEveryControlAndEachSeriesWithItsLastValue) {
    Receive("rssi:-67 snr:9.5\n");
    ASSERT_TRUE(WaitUntil([&] { return m_wnd->SeriesBox(0)->text() == "rssi: -67"; }));
    // Everything a reader can reach in the window's tree, as role and name.
    QStringList unnamed;
    QMap<QString, QString> boxes;  // check box name -> description
    std::function<void(QAccessibleInterface*)> visit = [&](QAccessibleInterface* node) {
        const QAccessible::Role role = node->role();
        const QString name = node->text(QAccessible::Name);
        if ((role == QAccessible::PushButton || role == QAccessible::CheckBox ||
             role == QAccessible::ComboBox || role == QAccessible::EditableText ||
             role == QAccessible::SpinBox) &&
            name.isEmpty()) {
            unnamed << QString::number(role);
        }
        if (role == QAccessible::CheckBox) {
            boxes[name] = node->text(QAccessible::Description);
        }
        for (int i = 0; i < node->childCount(); ++i) {
            visit(node->child(i));
        }
    };
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(m_wnd.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->text(QAccessible::Name), "Plot");
    EXPECT_EQ(window->role(), QAccessible::Window);
    visit(window);
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(' ').toStdString();
    EXPECT_EQ(boxes.value("rssi"), "last value -67");
    EXPECT_EQ(boxes.value("snr"), "last value 9.5");
    EXPECT_TRUE(boxes.contains("Autoscale Y"));
    // A reader's toggle hides the series as a click does.
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(m_wnd->SeriesBox(1));
    box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(m_wnd->Line(1)->isVisible());
}

TEST_F(PlotWindowTest, HoverLineFollowsTheMouse) {
    for (int i = 0; i < 100; ++i) {
        Receive(QByteArray::number(i * 10) + "\n");
    }
    m_wnd->SetWindowSamples(100);
    m_wnd->Redraw();
    QWidget* viewport = m_wnd->findChild<QChartView*>()->viewport();
    // Over the 50th sample's x: its value is in the line under the chart.
    const QPointF at = m_wnd->Chart()->mapToPosition(QPointF(50, 0), m_wnd->Band(0));
    QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QLabel* hover = nullptr;
    for (QLabel* label : m_wnd->findChildren<QLabel*>()) {
        hover = label->accessibleName() == "Values under the mouse" ? label : hover;
    }
    ASSERT_NE(hover, nullptr);
    EXPECT_EQ(hover->text(), "sample 50   1: 490");
}

TEST_F(PlotWindowTest, ClosedWhileSavingGoesOnceTheFileIsWritten) {
    // Closing must not wait for the file; the window that deletes itself on closing stays until
    // the writer is done, and the file is whole.
    QPointer<CPlotWnd> wnd = new CPlotWnd();
    wnd->setAttribute(Qt::WA_DeleteOnClose);
    wnd->show();
    wnd->SetWindowSamples(1000000);
    QByteArray text;
    for (int i = 0; i < 1000000; ++i) {
        text += "a:1 b:2\n";
    }
    static_cast<RxTap&>(*wnd).OnReceived(text, QDateTime::currentDateTimeUtc());
    QTemporaryDir dir;
    ASSERT_TRUE(wnd->SaveData(dir.filePath("big.csv")));
    wnd->close();
    // Deleted here, it would have waited for the writer in its destructor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(wnd.isNull());
    ASSERT_TRUE(WaitUntil(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return wnd.isNull();
        },
        std::chrono::seconds(30)));
    QFile file(dir.filePath("big.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count('\n'), 1000001);
}
