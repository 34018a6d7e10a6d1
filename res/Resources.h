#pragma once
// String, menu and picture resources of the program, looked up by number (res/resource.h).

#include <QByteArray>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include "platform/ResourceSource.h"

namespace res {

QString LoadString(int id);  // empty when there is no such string
const platform::MenuTemplate* FindMenu(int id);
QPixmap LoadBitmap(int id);
QIcon LoadIcon(int id);
// The bytes of a resource of another type ("GIF"); empty when there is no such resource.
QByteArray LoadResourceData(int id, const char* type);

// The same lookups for the dialogs built from the program's templates.
const platform::ResourceSource& ProgramResources();

}  // namespace res
