#include "ModuleSimProcess.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <algorithm>

QString ModuleSimProcess::Path() {
    const QString configured = qEnvironmentVariable("VELTRIX_MODULE_SIM");
    if (!configured.isEmpty()) {
        return configured;
    }
    // The build puts the simulator beside the tests: <build>/tools/module-sim.
    return QCoreApplication::applicationDirPath() + "/../tools/module-sim";
}

ModuleSimProcess::ModuleSimProcess(const QStringList& arguments, const QString& program)
    : m_name(QFileInfo(program).fileName()) {
    m_process.setProgram(program);
    m_process.setArguments(arguments);
    m_process.start();
}

ModuleSimProcess::~ModuleSimProcess() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        // Waits after the kill so that the child is reaped before QProcess is destroyed.
        m_process.waitForFinished(10000);
    }
}

bool ModuleSimProcess::ReadBanner(int& port, QString& device) {
    if (!m_process.waitForStarted(10000)) {
        return false;
    }
    // A wait can end without a line on standard output: what the simulator says on standard
    // error first (a pin it takes over) ends it too. Only the deadline or its end count.
    QElapsedTimer timer;
    timer.start();
    while (!m_process.canReadLine()) {
        const int left = 10000 - static_cast<int>(timer.elapsed());
        if (left <= 0 || m_process.state() == QProcess::NotRunning) {
            return false;
        }
        m_process.waitForReadyRead(std::min(left, 100));
    }
    const QString line = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    const QRegularExpression banner('^' + QRegularExpression::escape(m_name) +
                                    ": COM(\\d+) -> (/\\S+)$");
    const QRegularExpressionMatch match = banner.match(line);
    if (!match.hasMatch()) {
        ADD_FAILURE() << "banner: " << line.toStdString();
        return false;
    }
    port = match.captured(1).toInt();
    device = match.captured(2);
    return true;
}

void ModuleSimProcess::ReadLines() {
    while (m_process.canReadLine()) {
        m_lines << QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }
}

QString ModuleSimProcess::WaitForLine(const QString& prefix, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        ReadLines();
        while (!m_lines.isEmpty()) {
            // Lines ahead of the match are dropped for good, while those after it stay in m_lines
            // for the next call.
            const QString line = m_lines.takeFirst();
            if (line.startsWith(prefix)) {
                return line;
            }
        }
        const int left = timeoutMs - static_cast<int>(timer.elapsed());
        // waitForReadyRead also fails when the child has exited, so output is collected once more
        // and searched before giving up.
        if (left <= 0 || !m_process.waitForReadyRead(left)) {
            ReadLines();
            if (m_lines.isEmpty()) {
                return {};
            }
        }
    }
}

QStringList ModuleSimProcess::LinesSoFar(const QString& prefix) {
    m_process.waitForReadyRead(0);
    ReadLines();
    QStringList matching;
    for (const QString& line : m_lines) {
        if (line.startsWith(prefix)) {
            matching << line;
        }
    }
    return matching;
}

QString ModuleSimProcess::ErrorOutput() {
    // Reading drains the channel, so the text is accumulated and each call returns everything
    // since the start.
    m_errorOutput += QString::fromLocal8Bit(m_process.readAllStandardError());
    return m_errorOutput;
}

void ModuleSimProcess::Signal(int number) {
    ::kill(static_cast<pid_t>(m_process.processId()), number);
}

bool ModuleSimProcess::Finished() {
    return m_process.waitForFinished(10000);
}
