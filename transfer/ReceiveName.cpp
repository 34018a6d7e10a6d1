#include "ReceiveName.h"

#include <QStringList>

bool IsNameInsideFolder(const QString& name) {
    if (name.isEmpty() || name.startsWith(u'/') || name.startsWith(u'~')) {
        return false;
    }
    // A backslash is a folder separator to a sender on another system.
    const QStringList parts = QString(name).replace(u'\\', u'/').split(u'/');
    for (const QString& part : parts) {
        if (part == u"..") {
            return false;
        }
    }
    return true;
}
