#include "Resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>

#include "resource.h"

// Outside any namespace, as the resource compiler's initialiser requires.
static void InitPictureResources() {
    Q_INIT_RESOURCE(res);
}

namespace res {

using platform::MenuTemplate;

namespace {

void EnsurePictures() {
    static const bool loaded = (InitPictureResources(), true);
    (void)loaded;
}

const MenuTemplate g_menus[] = {
    {IDR_MENU_INRICH,
     {{"MENU_INRICH",
       //: The log pane's context menu; & marks an access key, the text after the tab a shortcut.
       {{ID_INRICH_COPY, QT_TRANSLATE_NOOP("MenuTemplate", "Copy\tCtrl+C")},
        {ID_INRICH_SELECT_ALL, QT_TRANSLATE_NOOP("MenuTemplate", "Select All\tCtrl+A")},
        {0, nullptr},
        {ID_INRICH_CLEAR, QT_TRANSLATE_NOOP("MenuTemplate", "Clear")}}}}},
    {IDR_MENU_TERMINAL,
     //: The main window's menu bar.
     {{QT_TRANSLATE_NOOP("MenuTemplate", "File"),
       {{ID_APP_EXIT, QT_TRANSLATE_NOOP("MenuTemplate", "Exit")}}},
      {QT_TRANSLATE_NOOP("MenuTemplate", "Tools"),
       {{ID_TOOLS_WIRELESS_UART, QT_TRANSLATE_NOOP("MenuTemplate", "Wireless UART")}}},
      {QT_TRANSLATE_NOOP("MenuTemplate", "Veltrix info..."),
       {{ID_INFO_ABOUT, QT_TRANSLATE_NOOP("MenuTemplate", "About...")}}}}},
};

}  // namespace

QString LoadString(int id) {
    switch (id) {
        case IDS_ABOUTBOX: {
            // Marked apart from the call: lupdate passes over a mark inside translate()'s
            // arguments, and the text would be in no catalogue.
            //: The About item at the end of the window menu (Alt+Space); & marks the access key.
            static const char* const text =
                QT_TRANSLATE_NOOP("StringTable", "Veltrix Terminal INFO(&A)...");
            return QCoreApplication::translate("StringTable", text);
        }
        default:
            return {};
    }
}

const MenuTemplate* FindMenu(int id) {
    for (const MenuTemplate& menu : g_menus) {
        if (menu.id == id) {
            return &menu;
        }
    }
    return nullptr;
}

QPixmap LoadBitmap(int id) {
    EnsurePictures();
    return QPixmap(QStringLiteral(":/pictures/bitmap%1.png").arg(id));
}

QIcon LoadIcon(int id) {
    EnsurePictures();
    // An icon resource holds one picture per size ("icon<id>-<pixels>.png"), so that title bars,
    // task bars and the about box each get a drawn size instead of a scaled one.
    QIcon icon;
    const QDir pictures(QStringLiteral(":/pictures"));
    for (const QString& name :
         pictures.entryList({QStringLiteral("icon%1-*.png").arg(id)}, QDir::Files)) {
        icon.addFile(pictures.filePath(name));
    }
    return icon;
}

QByteArray LoadResourceData(int id, const char* type) {
    EnsurePictures();
    const QString kind = QString::fromLatin1(type).toLower();
    // A type names a file kind; nothing else may shape the path.
    if (kind.isEmpty() || !std::all_of(kind.begin(), kind.end(), [](QChar c) {
            return c.isLetterOrNumber() && c.unicode() < 0x80;
        })) {
        return {};
    }
    // Stored as <type><id>.<type>, for instance pictures/gif144.gif.
    QFile file(QStringLiteral(":/pictures/%1%2.%1").arg(kind).arg(id));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

const platform::ResourceSource& ProgramResources() {
    class Tables : public platform::ResourceSource {
    public:
        const MenuTemplate* FindMenu(int id) const override { return res::FindMenu(id); }
        QPixmap LoadBitmap(int id) const override { return res::LoadBitmap(id); }
        QIcon LoadIcon(int id) const override { return res::LoadIcon(id); }
    };
    static const Tables tables;
    return tables;
}

}  // namespace res
