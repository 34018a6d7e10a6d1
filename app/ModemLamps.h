#pragma once
// Four small lamps for the input lines CTS, DSR, DCD and RI, each its name on a lit or dark
// plate, sized to sit inside one field of the main window's status row. Screen readers get the
// same as words ("CTS on, DSR off, ...") as the lamps' accessible description.

#include <QWidget>

#include "serial/LineControl.h"

class ModemLamps : public QWidget {
    Q_OBJECT
public:
    explicit ModemLamps(QWidget* parent = nullptr);

    void SetInputs(const ModemInputs& inputs);
    const ModemInputs& Inputs() const { return m_inputs; }
    // "CTS on, DSR off, DCD off, RI off".
    static QString Describe(const ModemInputs& inputs);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ModemInputs m_inputs;
};
