#include "InterfaceLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>

#include "PluralFormsTranslator.h"
#include "platform/SettingsFile.h"

namespace {

// Built from translations/veltrix-terminal_en.ts and _ko.ts into the resources of the library.
const char* const kEnglishCatalogue = ":/i18n/veltrix-terminal_en.qm";
const char* const kKoreanCatalogue = ":/i18n/veltrix-terminal_ko.qm";

// Written by InstallInterfaceLanguage alone, so it tells what is in place, not what was asked for:
// after a failed load it says Design.
InterfaceLanguage g_language = InterfaceLanguage::Design;

const char* const kLanguageKey = "interface/language";

}  // namespace

InterfaceLanguage ChooseInterfaceLanguage(const QStringList& uiLanguages, const QString& setting,
                                          bool* badSetting) {
    const QString wanted = setting.trimmed().toLower();
    if (badSetting) {
        *badSetting = !wanted.isEmpty() && wanted != u"ko" && wanted != u"en";
    }
    if (wanted == u"ko") {
        return InterfaceLanguage::Korean;
    }
    if (wanted == u"en") {
        return InterfaceLanguage::English;
    }
    bool otherLanguage = false;
    for (const QString& entry : uiLanguages) {
        // "ko-KR", "en-Latn-US", "C": the language is the part before the first dash.
        const QString language = entry.section(u'-', 0, 0).section(u'_', 0, 0).toLower();
        if (language == u"c" || language == u"posix") {
            return otherLanguage ? InterfaceLanguage::English : InterfaceLanguage::Design;
        }
        if (language == u"ko") {
            return InterfaceLanguage::Korean;
        }
        if (language == u"en") {
            return InterfaceLanguage::English;
        }
        otherLanguage = otherLanguage || !language.isEmpty();
    }
    return otherLanguage ? InterfaceLanguage::English : InterfaceLanguage::Design;
}

InterfaceLanguage InterfaceLanguageOfUser() {
    // Read with its bounds: a file that cannot be used gives nothing here, and the main window
    // tells why once it is up.
    const platform::SettingsFile file;
    const QString setting = file.Value(QLatin1String(kLanguageKey)).toString();
    bool badSetting = false;
    const InterfaceLanguage language =
        ChooseInterfaceLanguage(QLocale::system().uiLanguages(), setting, &badSetting);
    if (badSetting) {
        std::fprintf(stderr,
                     "veltrix-terminal: %s: [interface] language=%s is neither ko nor en; the "
                     "locale decides\n",
                     qPrintable(platform::SettingsFilePath()), qPrintable(setting));
    }
    return language;
}

QString InterfaceLanguageSettingRemark(const platform::SettingsFile& file) {
    const QString setting = file.Value(QLatin1String(kLanguageKey)).toString();
    bool badSetting = false;
    ChooseInterfaceLanguage({}, setting, &badSetting);
    if (!badSetting) {
        return {};
    }
    //: A line of the settings file's box; %1 is the value the file gives.
    return QCoreApplication::translate(
               "InterfaceLanguage",
               "[interface] language is \"%1\", not ko or en; the locale chooses the language.")
        .arg(setting);
}

bool InstallInterfaceLanguage(InterfaceLanguage language) {
    static QTranslator ours;
    static QTranslator qts;
    static PluralFormsTranslator plurals(ours);
    QCoreApplication::removeTranslator(&ours);
    QCoreApplication::removeTranslator(&qts);
    QCoreApplication::removeTranslator(&plurals);
    g_language = InterfaceLanguage::Design;
    if (language == InterfaceLanguage::Design) {
        // The counts the program added read as English counts do; nothing else changes.
        if (ours.load(QString::fromLatin1(kEnglishCatalogue))) {
            QCoreApplication::installTranslator(&plurals);
        }
        return true;
    }
    const bool korean = language == InterfaceLanguage::Korean;
    const char* const catalogue = korean ? kKoreanCatalogue : kEnglishCatalogue;
    if (!ours.load(QString::fromLatin1(catalogue)) || !QCoreApplication::installTranslator(&ours)) {
        std::fprintf(stderr, "veltrix-terminal: the %s texts (%s) cannot be loaded\n",
                     korean ? "Korean" : "English", catalogue);
        return false;
    }
    // Qt's own texts are written in English; Korean takes Qt's catalogue of them (qtbase_ko.qm
    // and the modules it names). Without it Qt's buttons and menus stay English, which is no
    // reason to refuse the program's own Korean.
    if (korean &&
        qts.load(QStringLiteral("qt_ko"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&qts);
    }
    g_language = language;
    return true;
}

InterfaceLanguage CurrentInterfaceLanguage() {
    return g_language;
}
