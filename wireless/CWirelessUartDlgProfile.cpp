// The Wireless UART window's module profiles: its read fields into a profile, a profile into its
// write fields, and Write All (with or without the read-back that verifies it). Write All does
// for each row what its WRITE button does - the same frame, the same status answer and time
// limits - with the window busy throughout; its failures are gathered into one box instead of
// a box for each command. The key's value never appears in any box.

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
            continue;
        }
        for (size_t i = 0; i < row.writeFields.size(); ++i) {
            if (auto* field =
                    row.writeFields[i] ? Item<CHexFieldEdit>(row.writeFields[i]) : nullptr) {
                const QByteArray part = value->mid(qsizetype(i) * row.fieldBytes, row.fieldBytes);
                field->SetFieldText(PairsText(part), -1);
            }
        }
    }
    return profile.MissingEntries();
}

bool CWirelessUartDlg::ConfirmWriteAll(bool verify, bool& flashSave) {
    QMessageBox box(QMessageBox::Question, verify ? tr("Write All and Verify") : tr("Write All"),
                    verify ? tr("Write every register from the write fields to the module, then "
                                "read them all back and compare?")
                           : tr("Write every register from the write fields to the module?"),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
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
    bool flashSave = false;
    if (!ConfirmWriteAll(verify, flashSave) || IsDestroyed()) {
        return;
    }
    m_bWritingAll = true;
    m_bStopWriteAll = false;
    emit WritingAllChanged(true);
    SetReady(false);
    std::vector<std::pair<const RegisterRow*, QStringList>> sent;
    m_bCollectFailure = true;
    m_failure.clear();
    const bool written = WriteRows(flashSave, sent);
    QString outcome;
    QString caption = tr("Error");
    unsigned icon = MB_ICONERROR;
    if (!written) {
        outcome = m_failure;
    } else if (m_bStopWriteAll) {
        //: %1 is a number of registers.
        outcome = tr("Write All was stopped after %1 of its registers.").arg(sent.size());
        caption = tr("Warning");
        icon = MB_ICONEXCLAMATION;
    } else if (verify && !IsDestroyed()) {
        outcome = CompareReadBack(sent);
        if (outcome.isEmpty()) {
            icon = MB_ICONINFORMATION;
            caption = tr("Write All and Verify");
            //: %1 is the number of registers read back.
            outcome = tr("All %1 registers match.")
                          .arg(std::count_if(sent.begin(), sent.end(), [](const auto& s) {
                              return s.first->readButton != 0;
                          }));
        }
    } else {
        icon = MB_ICONINFORMATION;
        caption = tr("Write All");
        //: %1 is the number of registers written.
        outcome = tr("All %1 registers were written.").arg(sent.size());
    }
    m_bCollectFailure = false;
    SetReady(true);
    m_bWritingAll = false;
    emit WritingAllChanged(false);
    if (!IsDestroyed()) {
        MessageBox(this, outcome, caption, MB_OK | icon);
    }
}

bool CWirelessUartDlg::WriteRows(bool flashSave,
                                 std::vector<std::pair<const RegisterRow*, QStringList>>& sent) {
    for (const RegisterRow& row : kRegisterRows) {
        if ((row.code == REG_FLASH_SAVE && !flashSave) || IsAbsentRow(row)) {
            continue;
        }
        if (m_bStopWriteAll || IsDestroyed()) {
            return true;
        }
        EmptyReadFields(row);
        std::vector<uint8_t> frame;
        const bool ok =
            TakeWriteFrame(row, frame) &&
            SendCommandFrame(WaitMode(), static_cast<int>(frame.size()) + 1, frame.data());
        if (!ok) {
            //: %1 is the register's name, %2 the reason (the box a WRITE would show).
            m_failure = tr("Write All stopped at %1: %2\nThe registers before it were written.")
                            .arg(ProfileEntryName(row), m_failure);
            return false;
        }
        QStringList expected;
        if (row.readButton != 0) {
            // What the read field shows of the value written: the frame as an answer.
            std::vector<uint8_t> answer = {0x82};
            answer.insert(answer.end(), frame.begin() + 1, frame.end());
            answer.resize(1 + kKeyLength + 1, 0);
            for (const QString& text : ReadFieldTexts(row, answer.data())) {
                expected << text.trimmed();
            }
        }
        sent.emplace_back(&row, expected);
    }
    return true;
}

QString CWirelessUartDlg::CompareReadBack(
    const std::vector<std::pair<const RegisterRow*, QStringList>>& sent) {
    RunReadAll();
    if (!m_failure.isEmpty()) {
        //: %1 is the reason READ-ALL ended (the box a READ would show).
        return tr("Every register was written, but reading them back failed: %1").arg(m_failure);
    }
    if (m_bStopWriteAll) {
        return tr(
            "Every register was written; the reading back was stopped, so nothing was "
            "compared.");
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
    //: %1 is the number of registers that differ, followed by one line for each.
    return tr("%1 registers read back differ from what was written:\n%2")
        .arg(differences.size())
        .arg(differences.join(QLatin1Char('\n')));
}
