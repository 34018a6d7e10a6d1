#pragma once
// The application object: shows the main terminal window and ends when it closes.

class CTerminalApp {
public:
    // Runs the main window modally. Returns false: the application ends when the window has
    // closed (the window's result is not used).
    bool InitInstance();
};
