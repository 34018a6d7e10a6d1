#pragma once
// Watches the application object's start for the one failure Qt does not return from: a platform
// plugin that cannot reach the display it was given (DISPLAY names an X server that is not there,
// a Wayland compositor that went away). Qt reports that with a fatal message and abort(), which a
// user sees as a crash (status 134) under lines about plugins. While the guard lives, that fatal
// message is told in the program's one line instead (how to get a display), and the program
// ends with status 1; Qt's warnings before it, about the same failure, are kept back. Once the
// application object is made, the guard goes and the warnings it held reach standard error as Qt
// wrote them.
//
// Only one guard at a time, on the main thread, around the application object's construction.

#include <QString>
#include <QStringList>
#include <QtGlobal>

class DisplayOpenGuard {
public:
    // line: what to print, as it stands, when the display cannot be opened.
    explicit DisplayOpenGuard(QString line);
    ~DisplayOpenGuard();
    DisplayOpenGuard(const DisplayOpenGuard&) = delete;
    DisplayOpenGuard& operator=(const DisplayOpenGuard&) = delete;

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text);

    QString m_line;
    QStringList m_held;
    QtMessageHandler m_previous = nullptr;
};
