#include "platform/Resources.h"

#include <QFile>

// Outside any namespace, as the resource compiler's initialiser requires.
static void InitPictureResources() {
    Q_INIT_RESOURCE(res);
}

namespace platform {

namespace {

void EnsurePictures() {
    static const bool loaded = (InitPictureResources(), true);
    (void)loaded;
}

const MenuTemplate g_menus[] = {
    {184,
     {{"MENU_INRICH",
       {{32798, "Copy\tCtrl+C"}, {32795, "Select All\tCtrl+A"}, {0, nullptr}, {32799, "Clear"}}}}},
    {185,
     {{"File", {{57602, "Exit"}}},
      {"Tools", {{32772, "Wireless UART"}}},
      {"Veltrix info...", {{32771, "About..."}}}}},
};

}  // namespace

QString LoadString(int id) {
    switch (id) {
        case 101:
            return QStringLiteral("Veltrix Terminal INFO(&A)...");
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
    return QIcon(QStringLiteral(":/pictures/icon%1.png").arg(id));
}

}  // namespace platform
