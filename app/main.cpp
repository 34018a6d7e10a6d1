#include <QApplication>

#include "CTerminalApp.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // No application name is given: message boxes without a window of their own carry the
    // executable's name, as the design wants.
    CTerminalApp theApp;
    theApp.InitInstance();
    return 0;
}
