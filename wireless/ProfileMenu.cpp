#include "ProfileMenu.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QMenu>

#include "platform/MessageBox.h"

using namespace platform;

namespace {

// Usable now: the window is there and no command of it runs.
bool IsIdle(const CWirelessUartDlg* window) {
    return window && !window->IsDestroyed() && !window->IsBusy();
}

}  // namespace

ProfileMenu::ProfileMenu(QMenu* tools, QObject* parent) : QObject(parent) {
    m_menu = tools->addMenu(tr("Module Profile"));
    m_saveItem = m_menu->addAction(tr("Save Profile..."));
    m_loadItem = m_menu->addAction(tr("Load Profile..."));
    m_menu->addSeparator();
    m_writeAllItem = m_menu->addAction(tr("Write All"));
    m_verifyItem = m_menu->addAction(tr("Write All and Verify"));
    //: Ends a running Write All after the command that is under way.
    m_stopItem = m_menu->addAction(tr("Stop Write All"));
    connect(m_saveItem, &QAction::triggered, this, &ProfileMenu::OnSave);
    connect(m_loadItem, &QAction::triggered, this, &ProfileMenu::OnLoad);
    connect(m_writeAllItem, &QAction::triggered, this, [this] {
        if (IsIdle(m_window)) {
            m_window->OnWriteAll(false);
        }
    });
    connect(m_verifyItem, &QAction::triggered, this, [this] {
        if (IsIdle(m_window)) {
            m_window->OnWriteAll(true);
        }
    });
    connect(m_stopItem, &QAction::triggered, this, [this] {
        if (m_window) {
            m_window->StopWriteAll();
        }
    });
    // The items follow the window's state each time the menu opens, and whenever it changes.
    connect(m_menu, &QMenu::aboutToShow, this, &ProfileMenu::UpdateItems);
    UpdateItems();
}

void ProfileMenu::SetWindow(CWirelessUartDlg* window) {
    m_window = window;
    if (window) {
        connect(window, &QObject::destroyed, this, &ProfileMenu::UpdateItems, Qt::QueuedConnection);
        connect(window, &CWirelessUartDlg::WritingAllChanged, this, &ProfileMenu::UpdateItems);
    }
    UpdateItems();
}

void ProfileMenu::UpdateItems() {
    const bool open = m_window && !m_window->IsDestroyed();
    const bool running = open && m_window->IsWritingAll();
    m_menu->setEnabled(open);
    for (QAction* item : {m_saveItem, m_loadItem, m_writeAllItem, m_verifyItem}) {
        item->setEnabled(open && !running);
    }
    m_stopItem->setEnabled(running);
}

QString ProfileMenu::ChooseFile(bool save, bool* includeKey) {
    // Qt's own dialog on every desktop, so that it carries the key's tick and reads the same
    // way to a screen reader everywhere.
    QFileDialog dialog(m_window, save ? tr("Save Profile") : tr("Load Profile"), QDir::homePath(),
                       //: File type filter of the profile dialogs.
                       tr("Module profiles (*.json);;All files (*)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("json"));
    QCheckBox* keyBox = nullptr;
    if (save) {
        //: Tick in the Save Profile dialog; the key is a secret and left out unless ticked.
        keyBox = new QCheckBox(tr("Include the security key"), &dialog);
        keyBox->setToolTip(tr("Only you can then read the file (mode 0600)."));
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
            grid->addWidget(keyBox, grid->rowCount(), 0, 1, grid->columnCount());
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    if (includeKey) {
        *includeKey = keyBox && keyBox->isChecked();
    }
    return dialog.selectedFiles().constFirst();
}

void ProfileMenu::OnSave() {
    if (!IsIdle(m_window)) {
        return;
    }
    // Nothing read at all: an empty profile helps nobody.
    if (m_window->ProfileOfReadFields(true).MissingEntries() == ModuleProfile().MissingEntries()) {
        MessageBox(m_window,
                   tr("No register has been read yet: use Start READ-ALL (or READ) first, then "
                      "save."),
                   tr("Warning"), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    bool includeKey = false;
    const QString path = ChooseFile(true, &includeKey);
    if (path.isEmpty() || !m_window) {
        return;
    }
    const ModuleProfile profile = m_window->ProfileOfReadFields(includeKey);
    if (const QString error = profile.Save(path); !error.isEmpty()) {
        //: %1 is the file's path, %2 the system's reason.
        MessageBox(m_window, tr("The profile could not be saved to %1: %2").arg(path, error),
                   tr("Error"), MB_OK | MB_ICONERROR);
        return;
    }
    QStringList missing = profile.MissingEntries();
    if (!missing.isEmpty()) {
        //: %1 is the file's path, %2 the registers left out, one a line.
        MessageBox(m_window,
                   tr("The profile was saved to %1 without these registers (not read yet, or the "
                      "security key not included):\n%2")
                       .arg(path, missing.join(QLatin1Char('\n'))),
                   tr("Warning"), MB_OK | MB_ICONEXCLAMATION);
    }
}

void ProfileMenu::OnLoad() {
    if (!IsIdle(m_window)) {
        return;
    }
    const QString path = ChooseFile(false, nullptr);
    if (path.isEmpty() || !m_window) {
        return;
    }
    QString error;
    const std::optional<ModuleProfile> profile = ModuleProfile::Load(path, &error);
    if (!profile) {
        //: %1 is the file's path, %2 the reason, which names the entry at fault.
        MessageBox(m_window, tr("Nothing was loaded from %1: %2").arg(path, error), tr("Error"),
                   MB_OK | MB_ICONERROR);
        return;
    }
    const QStringList missing = m_window->LoadProfile(*profile);
    if (!missing.isEmpty()) {
        //: %1 is the file's path, %2 the registers it lacks, one a line.
        MessageBox(m_window,
                   tr("The profile %1 was loaded into the write fields. It has no value for these "
                      "registers, whose fields keep what they held:\n%2")
                       .arg(path, missing.join(QLatin1Char('\n'))),
                   tr("Warning"), MB_OK | MB_ICONEXCLAMATION);
    }
}
