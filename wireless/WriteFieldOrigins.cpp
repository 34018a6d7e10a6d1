#include "WriteFieldOrigins.h"

#include <algorithm>

bool WriteAllPlan::WritesKey() const {
    return std::any_of(written.begin(), written.end(),
                       [](const RegisterRow* row) { return row->layout == ValueLayout::Key; });
}

WriteFieldOrigins::Origin WriteFieldOrigins::Of(int id) const {
    const auto it = m_origins.find(id);
    return it == m_origins.end() ? Origin::Default : it->second;
}

void WriteFieldOrigins::Set(int id, Origin origin) {
    m_origins[id] = origin;
}

WriteFieldOrigins::Share WriteFieldOrigins::UsersShare(const RegisterRow& row) const {
    const std::vector<int> fields = WriteFieldsOf(row);
    const auto users = std::count_if(fields.begin(), fields.end(),
                                     [this](int id) { return Of(id) != Origin::Default; });
    if (users == 0) {
        return Share::None;
    }
    return users == std::ssize(fields) ? Share::All : Share::Some;
}

WriteAllPlan WriteFieldOrigins::Plan(const std::function<bool(const RegisterRow&)>& absent) const {
    WriteAllPlan plan;
    for (const RegisterRow& row : kRegisterRows) {
        if (row.code == REG_FLASH_SAVE || absent(row)) {
            continue;
        }
        switch (UsersShare(row)) {
            case Share::All:
                plan.written.push_back(&row);
                break;
            case Share::Some:
                plan.partly.push_back(&row);
                break;
            case Share::None:
                plan.untouched.push_back(&row);
                break;
        }
    }
    return plan;
}
