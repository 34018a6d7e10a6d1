#pragma once
// The plot window (Tools > Plot): every received line from its opening on, as curves. It is a
// receive tap of the main window while it is open: the bytes go through PlotLineParser into
// PlotSamples as they come, cheaply, and the chart is drawn from the samples at most 30 times a
// second, each series handed to Qt Charts min/max-decimated to the plot's pixel columns and
// drawn as a band between the columns' greatest and least where that is cheaper to paint than
// the line down and up each column (a fast signal), else as the line itself (slow curves).
//
// Controls: x as the sample number or the time of arrival; y autoscaled or a fixed range; the
// window of the last N samples; Pause (the curves stand still, the samples still come in);
// Clear; Save Data... (CSV) and Save Image... (PNG of the plot as shown), both written on a
// worker; the hover line says the values under the mouse. Beside the chart a check box per
// series names it with its last value, for the keyboard and the accessibility bus as much as
// for the eye; it and the chart's legend entry both hide and show the series.

#include <QDateTime>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "PlotLineParser.h"
#include "PlotSamples.h"
#include "platform/WorkerThread.h"
#include "serial/RxTap.h"

class QAreaSeries;
class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QDateTimeAxis;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPushButton;
class QSpinBox;
class QValueAxis;
class QVBoxLayout;

class CPlotWnd : public QWidget, public RxTap {
    Q_OBJECT
public:
    enum class XAxis { SampleNumber, Time };

    explicit CPlotWnd(QWidget* parent = nullptr);
    ~CPlotWnd() override;

    void OnReceived(const QByteArray& bytes, const QDateTime& received) override;

    // The window that opened this one: a box that comes after this window has closed (a save
    // that ended later) goes over it.
    void SetOpener(QWidget* opener) { m_opener = opener; }

    // Takes the size and place kept in the settings file; false when none is kept (or it lies
    // off every screen), and the window keeps its own.
    bool RestoreGeometry();

    // Draws the chart from the samples now, as the frame timer does.
    void Redraw();
    void SetXAxis(XAxis axis);
    // A fixed y range; autoscale when from >= to.
    void SetYRange(double from, double to);
    void SetWindowSamples(int samples);
    void SetPaused(bool paused);
    void Clear();
    // Writes the kept samples (SaveData) or the plot as shown (SaveImage) to path on the worker;
    // false when a save is still under way. Saved tells how it ended.
    bool SaveData(const QString& path);
    bool SaveImage(const QString& path);
    bool IsSaving() const { return m_bSaving; }

    const PlotSamples& Samples() const { return m_samples; }
    const PlotLineParser& Parser() const { return m_parser; }
    QChart* Chart() const { return m_chart; }
    // What a series is drawn as (null before the series has come): its line, which holds the
    // points handed to the chart where the series is drawn as a line, and its band, whose upper
    // and lower series hold them where it is drawn as a band. One of the two is empty.
    QLineSeries* Line(int series) const;
    QAreaSeries* Band(int series) const;
    // The series' check box: its name and last value.
    QCheckBox* SeriesBox(int series) const;
    // What the hover line shows for the sample nearest to x (in the x axis' units).
    QString ValuesAt(double x) const;
    // The frames drawn so far; the benchmark counts them.
    long long FramesDrawn() const { return m_framesDrawn; }

signals:
    // The window was closed by its user (or its owner): it is no tap from now on.
    void Closed();
    // A save ended: empty error when it was written.
    void Saved(const QString& path, const QString& error);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void AddSeries(int series);
    void SetSeriesShown(int series, bool shown);
    void OnFrame();
    void UpdateValues();
    void UpdateSkipped();
    void ApplyYRange(double least, double greatest);
    double XOfSample(std::uint64_t number) const;
    std::uint64_t FirstAtOrAfter(double x) const;
    void OnSaveData();
    void OnSaveImage();
    bool StartSave(const QString& path, std::function<QString()> write);
    void OnSaveEnded(const QString& path, const QString& error);
    QString ChooseFile(const QString& caption, const QString& filter, const QString& suffix);
    void KeepGeometry();

    PlotLineParser m_parser;
    PlotSamples m_samples;
    qint64 m_receivedMs = 0;  // the block being parsed: its lines' time

    QChart* m_chart = nullptr;
    QChartView* m_view = nullptr;
    QValueAxis* m_numberAxis = nullptr;
    QDateTimeAxis* m_timeAxis = nullptr;
    QValueAxis* m_yAxis = nullptr;
    std::vector<QLineSeries*> m_lines;
    std::vector<QAreaSeries*> m_bands;
    std::vector<QCheckBox*> m_seriesBoxes;
    QVBoxLayout* m_seriesLayout = nullptr;
    QComboBox* m_xChoice = nullptr;
    QCheckBox* m_autoscale = nullptr;
    QLineEdit* m_yFrom = nullptr;
    QLineEdit* m_yTo = nullptr;
    QSpinBox* m_windowSamples = nullptr;
    QPushButton* m_pauseButton = nullptr;
    QPushButton* m_clearButton = nullptr;
    QPushButton* m_saveDataButton = nullptr;
    QPushButton* m_saveImageButton = nullptr;
    QLabel* m_skippedLabel = nullptr;
    QLabel* m_hoverLabel = nullptr;
    QLabel* m_saveLabel = nullptr;

    XAxis m_xAxis = XAxis::SampleNumber;
    bool m_bPaused = false;
    bool m_bDirty = false;  // samples came, or a control changed, since the last frame
    bool m_bClosed = false;
    QPointer<QWidget> m_opener;
    QTimer m_frameTimer;
    int m_framesSinceValues = 0;
    long long m_framesDrawn = 0;
    // A frame's points by series, kept to reuse their room: the decimated line, and the band's
    // bounds made of it.
    std::vector<QList<QPointF>> m_points;
    std::vector<QList<QPointF>> m_uppers;
    std::vector<QList<QPointF>> m_lowers;

    bool m_bSaving = false;
    bool m_bDeleteWhenSaved = false;  // closed with WA_DeleteOnClose while a save ran
    platform::WorkerThread m_saver;
};
