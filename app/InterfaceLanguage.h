#pragma once
// The language of the interface, chosen as every Linux desktop program chooses it: from
// LANGUAGE, LC_ALL, LC_MESSAGES and LANG (Qt reads them into QLocale::system().uiLanguages(); the
// locale need not be generated), unless the settings file's [interface] language names one.
// The design's texts are the program's source texts, so the design's language needs no
// catalogue; English is translations/veltrix-terminal_en.ts, built into the program's resources.

#include <QString>
#include <QStringList>

namespace platform {
class SettingsFile;
}

enum class InterfaceLanguage {
    Design,   // the design's texts as they stand: Korean where the design is Korean
    English,  // the English catalogue
};

// The language for the desktop's list of preferred languages, most wanted first (Korean, C and
// POSIX take the design's texts, English the catalogue; a language the program has no texts
// for is passed over for the next one, and a list of only such languages gets English), unless
// the settings value is "ko" or "en". Any other setting is reported through *badSetting and
// follows the locale.
InterfaceLanguage ChooseInterfaceLanguage(const QStringList& uiLanguages, const QString& setting,
                                          bool* badSetting = nullptr);

// The language for this user: the locale and the settings file ([interface] language). A
// setting that is neither "ko" nor "en" gets a line on standard error here, before any window
// is there, and a line in the settings file's box once the main window is up
// (InterfaceLanguageSettingRemark).
InterfaceLanguage InterfaceLanguageOfUser();

// The sentence for the settings file's box when file's [interface] language is neither "ko" nor
// "en"; empty when it is one of them or not set. In the language installed now.
QString InterfaceLanguageSettingRemark(const platform::SettingsFile& file);

// Puts the language's texts in place for every window made from now on (an application object
// must exist); false when the English catalogue cannot be loaded, in which case the design's
// texts stay.
bool InstallInterfaceLanguage(InterfaceLanguage language);

// The language installed last; the design's until InstallInterfaceLanguage says otherwise.
InterfaceLanguage CurrentInterfaceLanguage();
