#pragma once
// Where the value in each write field of the Wireless UART window came from, so that Write All
// writes only values the user has: loaded from a profile or typed into the field. A field that
// holds the window's own initial text holds no module's value - above all the key field, whose
// default key would lock a module out of its network - and Write All leaves its register as it
// is on the module. A READ fills the read fields alone, so it gives Write All nothing to write;
// what was read reaches the write fields through Save Profile and Load Profile.
//
// Typing makes a field the user's even where the text typed is the default's: the user chose
// it, and the confirmation names every register it writes. A field the user empties holds
// nothing of theirs again. A register is written only when each of its fields (both of a
// two-setting row, all 16 MODE/OPTION bit edits) is the user's: a write takes them all, and the
// others would carry the window's defaults into the module. No widgets here; the window tells
// the origins as its fields change.

#include <functional>
#include <map>
#include <vector>

#include "RegisterMap.h"

// What a Write All writes: the registers in the table's order, FLASH Save apart (the
// confirmation asks for it), and those it leaves as they are: no field of the user's, or only
// some of its fields.
struct WriteAllPlan {
    std::vector<const RegisterRow*> written;
    std::vector<const RegisterRow*> untouched;
    std::vector<const RegisterRow*> partly;
    bool WritesKey() const;
};

class WriteFieldOrigins {
public:
    enum class Origin { Default, Loaded, Typed };

    // By the field's control id (a write field or a bit edit); Default until told otherwise.
    Origin Of(int id) const;
    void Set(int id, Origin origin);
    // How many of the row's write fields hold a value of the user's.
    enum class Share { None, Some, All };
    Share UsersShare(const RegisterRow& row) const;
    // absent: a register the device type does not have, in neither list.
    WriteAllPlan Plan(const std::function<bool(const RegisterRow&)>& absent) const;

private:
    std::map<int, Origin> m_origins;
};
