#pragma once
// String, menu and picture resources of the program, looked up by number.

#include <QByteArray>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include "DialogTemplate.h"

namespace platform {

// Tables provided by the res library.
QString LoadString(int id);  // empty when there is no such string
const MenuTemplate* FindMenu(int id);
QPixmap LoadBitmap(int id);
QIcon LoadIcon(int id);
// The bytes of a resource of another type ("GIF"); empty when there is no such resource.
QByteArray LoadResourceData(int id, const char* type);

}  // namespace platform
