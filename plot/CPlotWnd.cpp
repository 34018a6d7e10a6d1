#include "CPlotWnd.h"

#include <QAccessibleWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDoubleValidator>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <cmath>

#include "PlotDataFile.h"
#include "PlotDecimation.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/SettingsFile.h"

using namespace platform;

namespace {

// At most this many frames a second; a frame is drawn only when something changed.
constexpr int kFrameIntervalMs = 33;
// The series' boxes change their text a few times a second: read, not watched.
constexpr int kFramesPerValueUpdate = 8;
const char* const kGeometryKey = "plot/geometry";

// Sixteen colours told apart on white, in the order series come.
constexpr QRgb kColours[PlotLineParser::kMaxSeries] = {
    0x1f77b4, 0xd62728, 0x2ca02c, 0xff7f0e, 0x9467bd, 0x8c564b, 0xe377c2, 0x7f7f7f,
    0xbcbd22, 0x17becf, 0x000080, 0x808000, 0x008080, 0x800000, 0xff00ff, 0x00c000};

QString ValueText(double value) {
    return std::isnan(value) ? QStringLiteral("-") : QString::number(value, 'g', 10);
}

// A window of its own to a screen reader (a frame), as the main window is; a plain widget would
// read as a filler.
QAccessibleInterface* WindowAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("CPlotWnd") && object && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    return nullptr;
}

QIcon Swatch(QColor colour) {
    QPixmap picture(12, 12);
    picture.fill(colour);
    return QIcon(picture);
}

}  // namespace

CPlotWnd::CPlotWnd(QWidget* parent) : QWidget(parent, Qt::Window) {
    static const bool installed = [] {
        QAccessible::installFactory(WindowAccessible);
        return true;
    }();
    (void)installed;
    //: The plot window's caption.
    setWindowTitle(tr("Plot"));
    setAccessibleName(tr("Plot"));
    BuildControls();
    resize(900, 560);
    m_frameTimer.setInterval(kFrameIntervalMs);
    connect(&m_frameTimer, &QTimer::timeout, this, &CPlotWnd::OnFrame);
    m_frameTimer.start();
}

CPlotWnd::~CPlotWnd() {
    m_saver.Join();
}

void CPlotWnd::BuildControls() {
    m_chart = new QChart();
    m_chart->legend()->setAlignment(Qt::AlignTop);
    m_chart->setMargins(QMargins(4, 4, 4, 4));
    m_numberAxis = new QValueAxis(m_chart);
    m_numberAxis->setLabelFormat(QStringLiteral("%.0f"));
    m_numberAxis->setRange(1, static_cast<double>(m_samples.Window()));
    m_timeAxis = new QDateTimeAxis(m_chart);
    m_timeAxis->setFormat(QStringLiteral("hh:mm:ss"));
    m_yAxis = new QValueAxis(m_chart);
    m_chart->addAxis(m_numberAxis, Qt::AlignBottom);
    m_chart->addAxis(m_yAxis, Qt::AlignLeft);
    // The columns the samples are decimated to follow the plot's width: a resize draws again
    // even when no line came meanwhile.
    connect(m_chart, &QChart::plotAreaChanged, this, [this] { m_bDirty = true; });
    m_view = new QChartView(m_chart, this);
    m_view->setAccessibleName(tr("Chart"));
    m_view->setMinimumSize(320, 200);
    m_view->viewport()->installEventFilter(this);
    m_view->viewport()->setMouseTracking(true);

    auto* top = new QHBoxLayout();
    //: Label of the choice of what the plot's x axis shows.
    auto* xLabel = new QLabel(tr("X axis:"), this);
    m_xChoice = new QComboBox(this);
    m_xChoice->addItem(tr("Sample number"));
    m_xChoice->addItem(tr("Time of arrival"));
    m_xChoice->setAccessibleName(tr("X axis"));
    xLabel->setBuddy(m_xChoice);
    connect(m_xChoice, &QComboBox::currentIndexChanged, this,
            [this](int index) { SetXAxis(index == 1 ? XAxis::Time : XAxis::SampleNumber); });
    //: The plot's y axis follows the values shown.
    m_autoscale = new QCheckBox(tr("Autoscale Y"), this);
    m_autoscale->setChecked(true);
    m_yFrom = new QLineEdit(this);
    m_yTo = new QLineEdit(this);
    // The C notation, as the parser reads numbers: "." whatever the locale.
    auto* validator = new QDoubleValidator(this);
    validator->setLocale(QLocale::c());
    for (QLineEdit* edit : {m_yFrom, m_yTo}) {
        edit->setValidator(validator);
        edit->setMaximumWidth(90);
        edit->setEnabled(false);
        connect(edit, &QLineEdit::editingFinished, this, [this] { m_bDirty = true; });
    }
    //: The lower end of the plot's fixed y range.
    m_yFrom->setAccessibleName(tr("Y from"));
    //: The upper end of the plot's fixed y range.
    m_yTo->setAccessibleName(tr("Y to"));
    connect(m_autoscale, &QCheckBox::toggled, this, [this](bool on) {
        m_yFrom->setEnabled(!on);
        m_yTo->setEnabled(!on);
        if (!on && m_yFrom->text().isEmpty() && m_yTo->text().isEmpty()) {
            m_yFrom->setText(QString::number(m_yAxis->min(), 'g', 6));
            m_yTo->setText(QString::number(m_yAxis->max(), 'g', 6));
        }
        m_bDirty = true;
    });
    //: Label of the field that holds how many samples the plot keeps.
    auto* windowLabel = new QLabel(tr("Window:"), this);
    m_windowSamples = new QSpinBox(this);
    m_windowSamples->setRange(10, static_cast<int>(PlotSamples::kMaxWindow));
    m_windowSamples->setValue(static_cast<int>(PlotSamples::kDefaultWindow));
    //: After the number of samples the plot keeps.
    m_windowSamples->setSuffix(tr(" samples"));
    m_windowSamples->setAccessibleName(tr("Window of samples"));
    windowLabel->setBuddy(m_windowSamples);
    // Taken when the typing is done (Enter, leaving the field) or an arrow is pressed, never
    // for each digit on the way: "1000000" would pass through a window of 1 and lose the samples.
    m_windowSamples->setKeyboardTracking(false);
    connect(m_windowSamples, &QSpinBox::valueChanged, this, &CPlotWnd::SetWindowSamples);
    m_pauseButton = new QPushButton(tr("Pause"), this);
    m_pauseButton->setCheckable(true);
    connect(m_pauseButton, &QPushButton::toggled, this, &CPlotWnd::SetPaused);
    m_clearButton = new QPushButton(tr("Clear"), this);
    connect(m_clearButton, &QPushButton::clicked, this, &CPlotWnd::Clear);
    m_saveDataButton = new QPushButton(tr("Save Data..."), this);
    connect(m_saveDataButton, &QPushButton::clicked, this, &CPlotWnd::OnSaveData);
    m_saveImageButton = new QPushButton(tr("Save Image..."), this);
    connect(m_saveImageButton, &QPushButton::clicked, this, &CPlotWnd::OnSaveImage);
    top->addWidget(xLabel);
    top->addWidget(m_xChoice);
    top->addSpacing(8);
    top->addWidget(m_autoscale);
    top->addWidget(m_yFrom);
    top->addWidget(m_yTo);
    top->addSpacing(8);
    top->addWidget(windowLabel);
    top->addWidget(m_windowSamples);
    top->addStretch(1);
    top->addWidget(m_pauseButton);
    top->addWidget(m_clearButton);
    top->addWidget(m_saveDataButton);
    top->addWidget(m_saveImageButton);

    auto* side = new QWidget(this);
    side->setAccessibleName(tr("Last values"));
    m_seriesLayout = new QVBoxLayout(side);
    m_seriesLayout->setContentsMargins(0, 0, 0, 0);
    //: Heading of the list of series, each with its last value.
    auto* heading = new QLabel(tr("Last values"), side);
    m_seriesLayout->addWidget(heading);
    m_seriesLayout->addStretch(1);
    side->setMinimumWidth(150);

    auto* middle = new QHBoxLayout();
    middle->addWidget(m_view, 1);
    middle->addWidget(side);

    auto* bottom = new QHBoxLayout();
    m_skippedLabel = new QLabel(this);
    m_hoverLabel = new QLabel(this);
    m_hoverLabel->setAccessibleName(tr("Values under the mouse"));
    m_saveLabel = new QLabel(this);
    bottom->addWidget(m_hoverLabel, 1);
    bottom->addWidget(m_saveLabel);
    bottom->addWidget(m_skippedLabel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    UpdateSkipped();
}

bool CPlotWnd::RestoreGeometry() {
    const QStringList parts = SettingsFile()
                                  .Value(QLatin1String(kGeometryKey))
                                  .toString()
                                  .split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != 4) {
        return false;
    }
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts[i].toInt(&ok);
        if (!ok) {
            return false;
        }
    }
    const QRect place(numbers[0], numbers[1], numbers[2], numbers[3]);
    if (place.width() < 100 || place.height() < 100 || !QGuiApplication::screenAt(place.center())) {
        return false;
    }
    resize(place.size());
    move(place.topLeft());
    return true;
}

void CPlotWnd::KeepGeometry() {
    // The frame's place, so that the window comes back where it was with its decorations.
    const QRect place(frameGeometry().topLeft(), size());
    SettingsFile::Write(QLatin1String(kGeometryKey), QStringLiteral("%1 %2 %3 %4")
                                                         .arg(place.x())
                                                         .arg(place.y())
                                                         .arg(place.width())
                                                         .arg(place.height()));
}

void CPlotWnd::closeEvent(QCloseEvent* event) {
    if (!m_bClosed) {
        m_bClosed = true;
        KeepGeometry();
        m_frameTimer.stop();
        emit Closed();
    }
    if (m_bSaving && testAttribute(Qt::WA_DeleteOnClose)) {
        // Deleted now, it would wait for the file; it goes once the file is written.
        setAttribute(Qt::WA_DeleteOnClose, false);
        m_bDeleteWhenSaved = true;
    }
    QWidget::closeEvent(event);
}

// --- receiving ---------------------------------------------------------------------------------

void CPlotWnd::OnReceived(const QByteArray& bytes, const QDateTime& received) {
    m_receivedMs = received.toMSecsSinceEpoch();
    const std::size_t seriesBefore = m_parser.Names().size();
    m_parser.Feed(bytes.constData(), static_cast<std::size_t>(bytes.size()),
                  [this](std::span<const PlotLineParser::Value> values) {
                      m_samples.Add(values, m_receivedMs);
                      m_bDirty = true;
                  });
    for (std::size_t s = seriesBefore; s < m_parser.Names().size(); ++s) {
        AddSeries(static_cast<int>(s));
    }
}

void CPlotWnd::AddSeries(int series) {
    const QString name = QString::fromUtf8(m_parser.Names()[static_cast<std::size_t>(series)]);
    const QColor colour(kColours[series % PlotLineParser::kMaxSeries]);
    // A series is two in the chart, of which a frame gives points to one (Redraw): its line,
    // and a band for where that is cheaper to paint. The band's pen and brush are of the line's
    // colour, its outline one pixel wide as the line, so that it looks as the line painted down
    // and up in every column would. The legend names the series once, by its line's entry.
    QPen pen(colour);
    pen.setWidth(0);
    auto* line = new QLineSeries(m_chart);
    line->setName(name);
    line->setPen(pen);
    auto* band = new QAreaSeries();
    band->setUpperSeries(new QLineSeries(band));
    band->setLowerSeries(new QLineSeries(band));
    band->setName(name);
    band->setPen(pen);
    band->setBrush(colour);
    for (QAbstractSeries* drawn :
         {static_cast<QAbstractSeries*>(line), static_cast<QAbstractSeries*>(band)}) {
        m_chart->addSeries(drawn);
        drawn->attachAxis(m_xAxis == XAxis::Time ? static_cast<QAbstractAxis*>(m_timeAxis)
                                                 : m_numberAxis);
        drawn->attachAxis(m_yAxis);
    }
    m_lines.push_back(line);
    m_bands.push_back(band);
    for (QLegendMarker* marker : m_chart->legend()->markers(band)) {
        marker->setVisible(false);
    }
    for (QLegendMarker* marker : m_chart->legend()->markers(line)) {
        connect(marker, &QLegendMarker::clicked, this,
                [this, series] { SetSeriesShown(series, !m_lines[series]->isVisible()); });
    }
    auto* box = new QCheckBox(name, this);
    box->setChecked(true);
    box->setIcon(Swatch(colour));
    box->setAccessibleName(name);
    //: Tool tip of a series' check box beside the plot.
    box->setToolTip(tr("Shows or hides the series"));
    connect(box, &QCheckBox::toggled, this,
            [this, series](bool on) { SetSeriesShown(series, on); });
    m_seriesLayout->insertWidget(m_seriesLayout->count() - 1, box);
    m_seriesBoxes.push_back(box);
}

void CPlotWnd::SetSeriesShown(int series, bool shown) {
    QLineSeries* line = m_lines[static_cast<std::size_t>(series)];
    QAreaSeries* band = m_bands[static_cast<std::size_t>(series)];
    line->setVisible(shown);
    band->setVisible(shown);
    // The legend shows a series' entry as its visibility (the band's entry: never, the line's
    // names the series).
    for (QLegendMarker* marker : m_chart->legend()->markers(band)) {
        marker->setVisible(false);
    }
    // The legend keeps a hidden series' entry, greyed, to click it back.
    for (QLegendMarker* marker : m_chart->legend()->markers(line)) {
        marker->setVisible(true);
        QBrush label = marker->labelBrush();
        QColor colour = label.color();
        colour.setAlphaF(shown ? 1.0 : 0.4);
        label.setColor(colour);
        marker->setLabelBrush(label);
    }
    QCheckBox* box = m_seriesBoxes[static_cast<std::size_t>(series)];
    if (box->isChecked() != shown) {
        box->setChecked(shown);
    }
    m_bDirty = true;
}

QLineSeries* CPlotWnd::Line(int series) const {
    return series >= 0 && series < static_cast<int>(m_lines.size())
               ? m_lines[static_cast<std::size_t>(series)]
               : nullptr;
}

QAreaSeries* CPlotWnd::Band(int series) const {
    return series >= 0 && series < static_cast<int>(m_bands.size())
               ? m_bands[static_cast<std::size_t>(series)]
               : nullptr;
}

QCheckBox* CPlotWnd::SeriesBox(int series) const {
    return series >= 0 && series < static_cast<int>(m_seriesBoxes.size())
               ? m_seriesBoxes[static_cast<std::size_t>(series)]
               : nullptr;
}

// --- drawing -----------------------------------------------------------------------------------

void CPlotWnd::OnFrame() {
    if (++m_framesSinceValues >= kFramesPerValueUpdate) {
        m_framesSinceValues = 0;
        UpdateValues();
        UpdateSkipped();
    }
    if (m_bDirty && !m_bPaused && isVisible()) {
        Redraw();
    }
}

double CPlotWnd::XOfSample(std::uint64_t number) const {
    return m_xAxis == XAxis::Time ? m_samples.Times().At(number) : static_cast<double>(number + 1);
}

std::uint64_t CPlotWnd::FirstAtOrAfter(double x) const {
    if (m_xAxis == XAxis::Time) {
        return m_samples.FirstAtOrAfter(x);
    }
    const double number = std::ceil(x - 1);
    if (number <= static_cast<double>(m_samples.First())) {
        return m_samples.First();
    }
    return std::min(m_samples.End(), static_cast<std::uint64_t>(number));
}

void CPlotWnd::Redraw() {
    m_bDirty = false;
    ++m_framesDrawn;
    const std::uint64_t first = m_samples.First();
    const std::uint64_t end = m_samples.End();
    double xFrom = 0;
    double xTo = 0;
    if (m_xAxis == XAxis::Time) {
        xFrom = end > first ? m_samples.Times().At(first) : 0;
        xTo = end > first ? m_samples.Times().At(end - 1) : 0;
        if (xTo <= xFrom) {
            xTo = xFrom + 1000;
        }
    } else {
        // The curve fills the window from the left, then runs on to the left.
        const double window = static_cast<double>(m_samples.Window());
        xFrom = static_cast<double>(first) + 1;
        xTo = xFrom + window - 1;
    }
    // Every change of an axis' range lays out each series' line (or band's bounds) again (its
    // path and the outline the chart keeps of it for the mouse, most of a frame's work besides
    // the painting), and so does every new set of points. A series is therefore emptied before
    // the ranges change and given its new points after: one layout per series and frame instead
    // of one per axis and one for the points. Emptying first also lets go of the points the chart
    // shares with m_points, m_uppers and m_lowers, so that they are written in place below
    // rather than copied.
    for (std::size_t s = 0; s < m_lines.size(); ++s) {
        for (QLineSeries* drawn :
             {m_lines[s], m_bands[s]->upperSeries(), m_bands[s]->lowerSeries()}) {
            if (drawn->count() > 0) {
                drawn->replace(QList<QPointF>());
            }
        }
    }
    m_points.resize(m_bands.size());
    m_uppers.resize(m_bands.size());
    m_lowers.resize(m_bands.size());
    const int columns = std::max(1, static_cast<int>(m_chart->plotArea().width()));
    const plotdecimation::Columns edges = plotdecimation::MakeColumns(
        xFrom, xTo, columns, [this](double x) { return FirstAtOrAfter(x); });
    const plotdecimation::XOf xOf = [this](std::uint64_t number) { return XOfSample(number); };
    double least = INFINITY;
    double greatest = -INFINITY;
    for (std::size_t s = 0; s < m_bands.size(); ++s) {
        QList<QPointF>& points = m_points[s];
        points.clear();
        if (static_cast<int>(s) < m_samples.SeriesCount() && m_lines[s]->isVisible()) {
            plotdecimation::Decimate(m_samples.Series(static_cast<int>(s)), edges, xOf, points);
            for (const QPointF& point : points) {
                least = std::min(least, point.y());
                greatest = std::max(greatest, point.y());
            }
        }
        // The band, or else (bounds left empty) the line.
        plotdecimation::Band(points, m_uppers[s], m_lowers[s]);
        if (!plotdecimation::BandPaysOff(m_uppers[s], m_lowers[s])) {
            m_uppers[s].clear();
            m_lowers[s].clear();
        }
    }
    if (m_xAxis == XAxis::Time) {
        m_timeAxis->setRange(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(xFrom)),
                             QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(xTo)));
    } else {
        m_numberAxis->setRange(xFrom, std::max(xTo, xFrom + 1));
    }
    ApplyYRange(least, greatest);
    for (std::size_t s = 0; s < m_bands.size(); ++s) {
        if (!m_uppers[s].isEmpty()) {
            m_bands[s]->upperSeries()->replace(m_uppers[s]);
            m_bands[s]->lowerSeries()->replace(m_lowers[s]);
        } else if (!m_points[s].isEmpty()) {
            m_lines[s]->replace(m_points[s]);
        }
    }
}

void CPlotWnd::ApplyYRange(double least, double greatest) {
    if (!m_autoscale->isChecked()) {
        bool fromOk = false;
        bool toOk = false;
        const double from = QLocale::c().toDouble(m_yFrom->text(), &fromOk);
        const double to = QLocale::c().toDouble(m_yTo->text(), &toOk);
        if (fromOk && toOk && from < to) {
            m_yAxis->setRange(from, to);
            return;
        }
    }
    if (least > greatest) {
        return;  // nothing drawn: the axis stays as it was
    }
    const double margin =
        greatest > least ? (greatest - least) * 0.05 : std::max(1.0, std::abs(least) * 0.05);
    m_yAxis->setRange(least - margin, greatest + margin);
}

void CPlotWnd::UpdateValues() {
    for (int s = 0; s < static_cast<int>(m_seriesBoxes.size()) && s < m_samples.SeriesCount();
         ++s) {
        QCheckBox* box = m_seriesBoxes[static_cast<std::size_t>(s)];
        const QString name = QString::fromUtf8(m_parser.Names()[static_cast<std::size_t>(s)]);
        const QString text = QStringLiteral("%1: %2").arg(name, ValueText(m_samples.LastValue(s)));
        if (box->text() != text) {
            box->setText(text);
            //: A series' check box as a screen reader reads it: its name, then its last value.
            box->setAccessibleDescription(
                tr("last value %1").arg(ValueText(m_samples.LastValue(s))));
        }
    }
}

void CPlotWnd::UpdateSkipped() {
    QString text;
    if (m_parser.SkippedLines() > 0) {
        //: Lines that came without a number the plot can draw.
        text = tr("%n lines not plotted", "",
                  static_cast<int>(std::min<std::uint64_t>(m_parser.SkippedLines(), INT32_MAX)));
    }
    if (m_parser.DroppedValues() > 0) {
        if (!text.isEmpty()) {
            text += QStringLiteral("; ");
        }
        //: Values of the 17th and later series names, which the plot leaves out.
        text += tr("%n values beyond 16 series left out", "",
                   static_cast<int>(std::min<std::uint64_t>(m_parser.DroppedValues(), INT32_MAX)));
    }
    if (m_skippedLabel->text() != text) {
        m_skippedLabel->setText(text);
    }
}

void CPlotWnd::SetXAxis(XAxis axis) {
    if (axis == m_xAxis) {
        return;
    }
    QAbstractAxis* before =
        m_xAxis == XAxis::Time ? static_cast<QAbstractAxis*>(m_timeAxis) : m_numberAxis;
    QAbstractAxis* after =
        axis == XAxis::Time ? static_cast<QAbstractAxis*>(m_timeAxis) : m_numberAxis;
    m_xAxis = axis;
    for (std::size_t s = 0; s < m_lines.size(); ++s) {
        m_lines[s]->detachAxis(before);
        m_bands[s]->detachAxis(before);
    }
    m_chart->removeAxis(before);
    // The chart lets go of a removed axis; the window keeps it for the way back.
    before->setParent(this);
    m_chart->addAxis(after, Qt::AlignBottom);
    for (std::size_t s = 0; s < m_lines.size(); ++s) {
        m_lines[s]->attachAxis(after);
        m_bands[s]->attachAxis(after);
    }
    if (m_xChoice->currentIndex() != (axis == XAxis::Time ? 1 : 0)) {
        m_xChoice->setCurrentIndex(axis == XAxis::Time ? 1 : 0);
    }
    Redraw();
}

void CPlotWnd::SetYRange(double from, double to) {
    const bool fixed = from < to;
    if (fixed) {
        m_yFrom->setText(QString::number(from, 'g', 10));
        m_yTo->setText(QString::number(to, 'g', 10));
    }
    m_autoscale->setChecked(!fixed);
    m_bDirty = true;
}

void CPlotWnd::SetWindowSamples(int samples) {
    samples = std::clamp(samples, m_windowSamples->minimum(), m_windowSamples->maximum());
    if (m_windowSamples->value() != samples) {
        m_windowSamples->setValue(samples);
    }
    if (static_cast<std::size_t>(samples) != m_samples.Window()) {
        m_samples.SetWindow(static_cast<std::size_t>(samples));
        m_bDirty = true;
    }
}

void CPlotWnd::SetPaused(bool paused) {
    m_bPaused = paused;
    if (m_pauseButton->isChecked() != paused) {
        m_pauseButton->setChecked(paused);
    }
    m_bDirty = true;
}

void CPlotWnd::Clear() {
    m_samples.Clear();
    m_parser.ResetSeries();
    for (std::size_t s = 0; s < m_lines.size(); ++s) {
        m_chart->removeSeries(m_lines[s]);
        delete m_lines[s];
        m_chart->removeSeries(m_bands[s]);
        delete m_bands[s];  // and its bounds with it
    }
    m_lines.clear();
    m_bands.clear();
    for (QCheckBox* box : m_seriesBoxes) {
        delete box;
    }
    m_seriesBoxes.clear();
    m_hoverLabel->clear();
    UpdateSkipped();
    Redraw();
}

// --- hover -------------------------------------------------------------------------------------

bool CPlotWnd::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view->viewport() && event->type() == QEvent::MouseMove) {
        const QPointF at = static_cast<QMouseEvent*>(event)->position();
        const QRectF area = m_chart->plotArea();
        if (!area.contains(at) || m_lines.empty()) {
            m_hoverLabel->clear();
        } else {
            const QPointF value = m_chart->mapToValue(at, m_lines.front());
            m_hoverLabel->setText(ValuesAt(value.x()));
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString CPlotWnd::ValuesAt(double x) const {
    if (m_samples.End() == m_samples.First()) {
        return QString();
    }
    std::uint64_t number = FirstAtOrAfter(x);
    if (number >= m_samples.End()) {
        number = m_samples.End() - 1;
    }
    // The nearer of the samples on either side of x.
    if (number > m_samples.First() &&
        std::abs(XOfSample(number - 1) - x) < std::abs(XOfSample(number) - x)) {
        --number;
    }
    QString text =
        m_xAxis == XAxis::Time
            ? QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(m_samples.Times().At(number)))
                  .toLocalTime()
                  .toString(QStringLiteral("HH:mm:ss.zzz"))
            //: The hover line of the plot begins with the sample's number.
            : tr("sample %1").arg(number + 1);
    for (int s = 0; s < m_samples.SeriesCount(); ++s) {
        const SampleRing& ring = m_samples.Series(s);
        if (number >= ring.First() && !std::isnan(ring.At(number))) {
            text += QStringLiteral("   %1: %2")
                        .arg(QString::fromUtf8(m_parser.Names()[static_cast<std::size_t>(s)]),
                             ValueText(ring.At(number)));
        }
    }
    return text;
}

// --- saving ------------------------------------------------------------------------------------

QString CPlotWnd::ChooseFile(const QString& caption, const QString& filter, const QString& suffix) {
    // Qt's own dialog, as every file dialog of the program: tests drive it, and it reads the
    // same way to a screen reader on every desktop.
    QFileDialog dialog(this, caption, QDir::homePath(), filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().first();
}

void CPlotWnd::OnSaveData() {
    //: File type filter of the plot's Save Data dialog.
    const QString path =
        ChooseFile(tr("Save Data"), tr("CSV files (*.csv);;All files (*)"), QStringLiteral("csv"));
    if (!path.isEmpty()) {
        SaveData(path);
    }
}

void CPlotWnd::OnSaveImage() {
    //: File type filter of the plot's Save Image dialog.
    const QString path = ChooseFile(tr("Save Image"), tr("PNG images (*.png);;All files (*)"),
                                    QStringLiteral("png"));
    if (!path.isEmpty()) {
        SaveImage(path);
    }
}

bool CPlotWnd::SaveData(const QString& path) {
    auto data = std::make_shared<PlotDataFile>(PlotDataFile::Take(m_samples, m_parser.Names()));
    return StartSave(path, [data, path] {
        QString error;
        return data->Write(path, &error) ? QString() : error;
    });
}

bool CPlotWnd::SaveImage(const QString& path) {
    // The chart as shown, curves, axes and legend; taken here, written there.
    const QImage image = m_view->grab().toImage();
    return StartSave(path, [image, path] {
        QImageWriter writer(path, "png");
        return writer.write(image) ? QString() : writer.errorString();
    });
}

bool CPlotWnd::StartSave(const QString& path, std::function<QString()> write) {
    if (m_bSaving) {
        return false;
    }
    m_saver.Join();
    m_bSaving = true;
    //: While a file of the plot is being written.
    m_saveLabel->setText(tr("Saving %1...").arg(QFileInfo(path).fileName()));
    m_saveDataButton->setEnabled(false);
    m_saveImageButton->setEnabled(false);
    m_saver.Start([this, path, write = std::move(write)] {
        const QString error = write();
        QMetaObject::invokeMethod(
            this, [this, path, error] { OnSaveEnded(path, error); }, Qt::QueuedConnection);
    });
    return true;
}

void CPlotWnd::OnSaveEnded(const QString& path, const QString& error) {
    m_bSaving = false;
    m_saveDataButton->setEnabled(true);
    m_saveImageButton->setEnabled(true);
    if (error.isEmpty()) {
        //: After a file of the plot has been written.
        m_saveLabel->setText(tr("Saved %1").arg(QFileInfo(path).fileName()));
    } else {
        m_saveLabel->clear();
    }
    emit Saved(path, error);
    if (!error.isEmpty()) {
        //: The box when a file of the plot could not be written; the reason follows.
        MessageBox(m_bClosed ? m_opener.data() : this,
                   tr("%1 could not be written:\n%2").arg(QDir::toNativeSeparators(path), error),
                   windowTitle(), MB_ICONERROR);
    }
    if (m_bDeleteWhenSaved) {
        deleteLater();
    }
}
