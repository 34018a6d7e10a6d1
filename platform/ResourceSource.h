#pragma once
// Where a dialog finds the menu bar and the pictures that its template names by number. The
// program's resource tables implement it; the platform itself holds no resource, so it depends
// on none of the program's folders.

#include <QIcon>
#include <QPixmap>

#include "DialogTemplate.h"

namespace platform {

class ResourceSource {
public:
    virtual const MenuTemplate* FindMenu(int id) const = 0;  // null when there is no such menu
    virtual QPixmap LoadBitmap(int id) const = 0;
    virtual QIcon LoadIcon(int id) const = 0;

protected:
    ~ResourceSource() = default;
};

}  // namespace platform
