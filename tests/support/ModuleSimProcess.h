#pragma once
// The module simulator program, started as a user starts it (tools/module-sim beside the tests,
// or VELTRIX_MODULE_SIM), with what it prints read back line by line.

#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

class ModuleSimProcess {
public:
    static QString Path();

    // program: the simulator under another name (a link to Path() called as it is installed).
    explicit ModuleSimProcess(const QStringList& arguments, const QString& program = Path());
    ~ModuleSimProcess();
    ModuleSimProcess(const ModuleSimProcess&) = delete;
    ModuleSimProcess& operator=(const ModuleSimProcess&) = delete;

    // The one line the simulator prints when it serves: "<name>: COM<n> -> <device>", the name
    // it was started by.
    bool ReadBanner(int& port, QString& device);
    // Waits for the next printed line that starts with prefix and returns it; empty on time-out.
    QString WaitForLine(const QString& prefix, int timeoutMs = 10000);
    // The lines printed so far (after the banner) that start with prefix, without waiting.
    QStringList LinesSoFar(const QString& prefix);
    // What it printed on its standard error so far (all of it once Finished).
    QString ErrorOutput();
    void Signal(int number);
    bool Finished();
    int ExitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus ExitStatus() const { return m_process.exitStatus(); }

private:
    void ReadLines();

    QProcess m_process;
    QString m_name;       // what its lines begin with
    QStringList m_lines;  // read, not yet taken by WaitForLine
    QString m_errorOutput;
};
