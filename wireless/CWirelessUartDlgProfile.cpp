// The Wireless UART window's module profiles: its read fields into a profile, a profile into its
// write fields, and Write All (with or without the read-back that verifies it). Write All writes
// only the registers whose fields hold values of the user's (WriteFieldOrigins) and names the
// others; for each row it does what its WRITE button does - the same frame, the same status
// answer and time limits - with the window busy throughout; its failures are gathered into one
// box instead of a box for each command. The key's value never appears in any box.

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>

#include "CWirelessUartDlg.h"
#include "platform/MessageBox.h"

using namespace platform;

namespace {

// The bytes the read fields of a row show, from their texts; null when one is empty.
std::optional<QByteArray> ShownBytes(const RegisterRow& row, const QStringList& texts) {
    if (texts.isEmpty() || texts.contains(QString())) {
        return std::nullopt;
    }
    if (row.layout == ValueLayout::ModeOption) {
        QByteArray bytes(2, '\0');
        for (int k = 0; k < texts.size(); ++k) {
            if (texts[k] == QLatin1String("1")) {
                bytes[k / 8] = char(uint8_t(bytes[k / 8]) | (1u << (k % 8)));
            }
        }
        return bytes;
    }
    return ParsePairs(texts.join(QLatin1Char(' ')));
}

}  // namespace

QStringList CWirelessUartDlg::ReadFieldTextsOf(const RegisterRow& row) const {
    QStringList texts;
    for (int id : ReadFieldsOf(row)) {
        texts << Item<QLineEdit>(id)->text().trimmed();
    }
    return texts;
}

ModuleProfile CWirelessUartDlg::ProfileOfReadFields(bool includeKey) const {
    ModuleProfile profile;
    profile.SetDeviceType(m_deviceTypeCombo.currentIndex());
    for (const RegisterRow& row : kRegisterRows) {
        if (!IsProfileRow(row) || (row.layout == ValueLayout::Key && !includeKey)) {
            continue;
        }
        if (const auto bytes = ShownBytes(row, ReadFieldTextsOf(row))) {
            profile.SetValue(row, *bytes);
        }
    }
    return profile;
}

QStringList CWirelessUartDlg::LoadProfile(const ModuleProfile& profile) {
    m_deviceTypeCombo.setCurrentIndex(profile.DeviceType());
    OnSelchangeDeviceType();
    for (const RegisterRow& row : kRegisterRows) {
        const QByteArray* value = IsProfileRow(row) ? profile.Value(row) : nullptr;
        if (!value) {
            continue;
        }
        if (row.layout == ValueLayout::ModeOption) {
            for (int k = 0; k < kModeOptionBits; ++k) {
                SetDlgItemText(kModeOptionBitRows[size_t(k)].edit,
                               SentBitText(uint8_t((*value)[k / 8]) >> (k % 8)));
            }
        } else {
            for (size_t i = 0; i < row.writeFields.size(); ++i) {
                if (auto* field =
                        row.writeFields[i] ? Item<CHexFieldEdit>(row.writeFields[i]) : nullptr) {
                    const QByteArray part =
                        value->mid(qsizetype(i) * row.fieldBytes, row.fieldBytes);
                    field->SetFieldText(PairsText(part), -1);
                }
            }
        }
        // After the texts, which the fields took as changes of the user's.
        for (int id : WriteFieldsOf(row)) {
            m_origins.Set(id, WriteFieldOrigins::Origin::Loaded);
        }
    }
    return profile.MissingEntries();
}

QStringList CWirelessUartDlg::SkippedText(const WriteAllPlan& plan) {
    const auto names = [](const std::vector<const RegisterRow*>& rows) {
        QStringList list;
        for (const RegisterRow* row : rows) {
            if (row->layout != ValueLayout::Key) {
                list << ProfileEntryName(*row);
            }
        }
        return list.join(QStringLiteral(", "));
    };
    QStringList lines;
    if (const QString untouched = names(plan.untouched); !untouched.isEmpty()) {
        //: %1 is a list of registers, separated by commas.
        lines << tr("Left unchanged on the module, because their write fields hold no value "
                    "loaded from a profile or typed: %1.")
                     .arg(untouched);
    }
    if (const QString partly = names(plan.partly); !partly.isEmpty()) {
        //: %1 is a list of registers whose write takes several fields, separated by commas.
        lines << tr("Also left unchanged, because only some of their write fields hold a value "
                    "loaded or typed (a write takes them all): %1.")
                     .arg(partly);
    }
    if (std::any_of(plan.untouched.begin(), plan.untouched.end(),
                    [](const RegisterRow* row) { return row->layout == ValueLayout::Key; })) {
        lines << tr(
            "The security key is left unchanged on the module: its field holds the "
            "window's default key, not one loaded from a profile or typed.");
    }
    return lines;
}

bool CWirelessUartDlg::HasWholeValues(const WriteAllPlan& plan) {
    for (const RegisterRow* row : plan.written) {
        if (row->layout == ValueLayout::ModeOption) {
            continue;  // the bit edits hold numbers: UpdateData has seen to them
        }
        std::array<QByteArray, 2> bytes;
        for (size_t i = 0; i < row->writeFields.size(); ++i) {
            if (auto* field = Item<CHexFieldEdit>(row->writeFields[i])) {
                bytes[i] = field->GetBytes(true);
            }
        }
        const WriteFrame write = BuildWriteFrame(*row, bytes);
        if (write.shortField != 0) {
            MessageBox(this, ShortFieldText(*row, write), tr("Warning"),
                       MB_OK | MB_ICONEXCLAMATION);
            if (QWidget* field = GetDlgItem(write.shortField)) {
                field->setFocus(Qt::OtherFocusReason);
            }
            return false;
        }
    }
    return true;
}

bool CWirelessUartDlg::ConfirmWriteAll(bool verify, const WriteAllPlan& plan, bool& flashSave) {
    const int count = int(plan.written.size());
    QStringList names;
    for (const RegisterRow* row : plan.written) {
        if (row->layout != ValueLayout::Key) {
            names << ProfileEntryName(*row);
        }
    }
    QStringList details;
    if (!names.isEmpty()) {
        details << names.join(QStringLiteral(", "));
    }
    if (plan.WritesKey()) {
        details << tr("The security key in its field is written too.");
    }
    details << SkippedText(plan);
    QMessageBox box(
        QMessageBox::Question, verify ? tr("Write All and Verify") : tr("Write All"),
        verify ? tr("Write %n register(s) from the write fields to the module, then "
                    "read them back and compare?",
                    nullptr, count)
               : tr("Write %n register(s) from the write fields to the module?", nullptr, count),
        QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setInformativeText(details.join(QStringLiteral("\n\n")));
    //: Tick in the Write All confirmation: the FLASH Save register is written last.
    auto* flash = new QCheckBox(tr("Then save to FLASH (FLASH Save)"), &box);
    box.setCheckBox(flash);
    box.setDefaultButton(QMessageBox::Ok);
    const bool ok = box.exec() == QMessageBox::Ok;
    flashSave = flash->isChecked();
    return ok;
}

void CWirelessUartDlg::OnWriteAll(bool verify) {
    if (m_bBusy || !UpdateData(true)) {
        return;
    }
    // Asked before anything else: a confirmation of what cannot be sent only leads to a failure
    // at the first register.
    if (!m_link.IsLinkUp()) {
        ShowNotConnected();
        return;
    }
    const WriteAllPlan plan =
        m_origins.Plan([this](const RegisterRow& row) { return IsAbsentRow(row); });
    if (plan.written.empty()) {
        MessageBox(this,
                   tr("Write All has nothing to write: no write field holds a value loaded from a "
                      "profile or typed since the window opened."),
                   tr("Warning"), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    bool flashSave = false;
    if (!HasWholeValues(plan) || !ConfirmWriteAll(verify, plan, flashSave) || IsDestroyed()) {
        return;
    }
    // Without status answers a write is only sent: nothing tells whether the module took it.
    const bool awaited = WaitMode() != 0;
    m_bWritingAll = true;
    m_bStopWriteAll = false;
    emit WritingAllChanged(true);
    SetReady(false);
    SentRows sent;
    m_bCollectFailure = true;
    m_failure.clear();
    const bool written = WriteRows(plan, flashSave, sent);
    QString outcome;
    QString caption = tr("Error");
    unsigned icon = MB_ICONERROR;
    if (!written) {
        outcome = m_failure;
    } else if (m_bStopWriteAll) {
        //: %n is a number of registers.
        outcome = tr("Write All was stopped after %n of its registers.", nullptr, int(sent.size()));
        caption = tr("Warning");
        icon = MB_ICONEXCLAMATION;
    } else if (!IsDestroyed()) {
        outcome = verify ? CompareReadBack(sent) : QString();
        if (outcome.isEmpty()) {
            icon = MB_ICONINFORMATION;
            caption = verify ? tr("Write All and Verify") : tr("Write All");
            outcome = WriteAllOutcome(verify, awaited, plan, sent);
        }
    }
    m_bCollectFailure = false;
    SetReady(true);
    m_bWritingAll = false;
    emit WritingAllChanged(false);
    if (!IsDestroyed()) {
        MessageBox(this, outcome, caption, MB_OK | icon);
    }
}

QString CWirelessUartDlg::WriteAllOutcome(bool verify, bool awaited, const WriteAllPlan& plan,
                                          const SentRows& sent) const {
    QStringList lines;
    if (verify) {
        const int read = int(std::count_if(sent.begin(), sent.end(),
                                           [](const auto& s) { return s.first->readButton != 0; }));
        //: %n is the number of registers written and read back.
        lines << tr("%n register(s) were written, and each reads back as written.", nullptr, read);
    } else if (awaited) {
        //: %n is the number of registers written.
        lines << tr("%n register(s) were written.", nullptr, int(sent.size()));
    } else {
        //: No Waiting Status: the writes went out, but no status answer was awaited.
        lines << tr(
            "%n register(s) were sent. Without status answers (No Waiting Status) it is "
            "not known whether the module took them.",
            nullptr, int(sent.size()));
    }
    lines << SkippedText(plan);
    return lines.join(QLatin1Char('\n'));
}

bool CWirelessUartDlg::WriteRows(const WriteAllPlan& plan, bool flashSave, SentRows& sent) {
    std::vector<const RegisterRow*> rows = plan.written;
    if (flashSave) {
        rows.push_back(FindRowByCode(REG_FLASH_SAVE));
    }
    const bool awaited = WaitMode() != 0;
    for (const RegisterRow* row : rows) {
        if (m_bStopWriteAll || IsDestroyed()) {
            return true;
        }
        EmptyReadFields(*row);
        std::vector<uint8_t> frame;
        const bool ok =
            TakeWriteFrame(*row, frame) &&
            SendCommandFrame(WaitMode(), static_cast<int>(frame.size()) + 1, frame.data());
        if (!ok) {
            const int before = int(sent.size());
            //: What a Write All that failed did before the register it stopped at.
            const QString done =
                before == 0 ? tr("No register was written.")
                : awaited   ? tr("The %n register(s) before it were written.", nullptr, before)
                            : tr("The %n register(s) before it were sent.", nullptr, before);
            //: %1 is the register's name, %2 the reason (the box a WRITE would show), %3 what
            //: was written before it.
            m_failure =
                tr("Write All stopped at %1: %2\n%3").arg(ProfileEntryName(*row), m_failure, done);
            return false;
        }
        QStringList expected;
        if (row->readButton != 0) {
            // What the read field shows of the value written: the frame as an answer.
            std::vector<uint8_t> answer = {0x82};
            answer.insert(answer.end(), frame.begin() + 1, frame.end());
            answer.resize(1 + kKeyLength + 1, 0);
            for (const QString& text : ReadFieldTexts(*row, answer.data())) {
                expected << text.trimmed();
            }
        }
        sent.emplace_back(row, expected);
    }
    return true;
}

QString CWirelessUartDlg::CompareReadBack(const SentRows& sent) {
    const int written = int(sent.size());
    if (const RegisterRow* failed = RunReadAll()) {
        //: %1 is the register whose READ failed, %2 the reason (the box a READ would show).
        return tr("%n register(s) were written, but reading back %1 failed: %2", nullptr, written)
            .arg(ProfileEntryName(*failed), m_failure);
    }
    if (m_bStopWriteAll) {
        return tr(
            "%n register(s) were written; the reading back was stopped, so nothing was "
            "compared.",
            nullptr, written);
    }
    QStringList differences;
    for (const auto& [row, expected] : sent) {
        if (row->readButton == 0) {
            continue;
        }
        const QStringList read = ReadFieldTextsOf(*row);
        if (read == expected) {
            continue;
        }
        if (row->layout == ValueLayout::Key) {
            // The key is a secret: its values are not shown, not even in a box.
            differences << ProfileEntryName(*row);
        } else {
            //: One register whose value read back differs: its name, the value written, read.
            differences << tr("%1: wrote %2, read %3")
                               .arg(ProfileEntryName(*row), expected.join(QLatin1Char(' ')),
                                    read.join(QLatin1Char(' ')));
        }
    }
    if (differences.isEmpty()) {
        return {};
    }
    //: %n is the number of registers that differ, %1 one line for each.
    return tr("%n register(s) read back differ from what was written:\n%1", nullptr,
              int(differences.size()))
        .arg(differences.join(QLatin1Char('\n')));
}
