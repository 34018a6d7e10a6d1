#pragma once
// Data exchange between a dialog's controls and its members. A failing field stops the exchange
// (later fields are not exchanged) and the dialog's UpdateData reports false.

#include <QString>
#include <atomic>

class QWidget;

namespace platform {

class Dialog;

class DataExchange {
public:
    enum class Pass { Bind, ToControls, ToMembers };
    DataExchange(Dialog& dialog, Pass pass, bool quiet = false)
        : m_dialog(dialog), m_pass(pass), m_bQuiet(quiet) {}

    Dialog& GetDialog() const { return m_dialog; }
    bool Binding() const { return m_pass == Pass::Bind; }
    bool Saving() const { return m_pass == Pass::ToMembers; }
    // A quiet exchange refuses a field without prompting and leaves the focus where it is.
    bool Quiet() const { return m_bQuiet; }
    // Puts the focus on the field, selects its text and stops the exchange.
    [[noreturn]] void Fail(int id);

private:
    Dialog& m_dialog;
    Pass m_pass;
    bool m_bQuiet;
};

// Thrown by DataExchange::Fail and caught by Dialog::UpdateData.
struct DataExchangeFailure {
    int id;
};

// The prompt of an integer field whose text is not an integer.
extern const char* const kIntegerPrompt;

// Parses an integer the way the integer fields do: optional blanks, an optional sign, decimal
// digits, optional blanks, nothing else. False for an empty text.
bool ParseInteger(const QString& text, int& value);

// Binds a widget object of the dialog's own class to the control with this id.
void DDX_Control(DataExchange& dx, int id, QWidget& control);
void DDX_Text(DataExchange& dx, int id, int& value);
void DDX_Text(DataExchange& dx, int id, QString& value);
void DDX_Check(DataExchange& dx, int id, int& value);
// id is the first radio button of a group; value is the index of the checked one, -1 for none.
void DDX_Radio(DataExchange& dx, int id, int& value);
// Members that worker threads read while the window's thread writes them.
void DDX_Text(DataExchange& dx, int id, std::atomic<int>& value);
void DDX_Check(DataExchange& dx, int id, std::atomic<int>& value);
// Selected index of a drop-down list, -1 for none.
void DDX_CBIndex(DataExchange& dx, int id, int& value);

}  // namespace platform
