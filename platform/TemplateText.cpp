/*
 * Each call asks the translators installed at that moment; a text they do not know comes back
 * unchanged.
 */
#include "TemplateText.h"

#include <QCoreApplication>

namespace platform {

QString DialogText(const char* text) {
    return text ? QCoreApplication::translate("DialogTemplate", text) : QString();
}

QString MenuText(const char* text) {
    return text ? QCoreApplication::translate("MenuTemplate", text) : QString();
}

}  // namespace platform
