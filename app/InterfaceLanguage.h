#pragma once
// The language of the interface, chosen as every Linux desktop program chooses it: from
// LANGUAGE, LC_ALL, LC_MESSAGES and LANG (Qt reads them into QLocale::system().uiLanguages(); the
// locale need not be generated), unless the settings file's [interface] language names one.
// The design's texts are the program's source texts, which the C and POSIX locales show as they
// stand; English is translations/veltrix-terminal_en.ts and Korean translations/
// veltrix-terminal_ko.ts (the design's texts as they are, and Korean for every text the program
// added in English), both built into the program's resources. Qt's own texts (file dialogs,
// buttons, the context menus of edits) follow through Qt's catalogues (qtbase_ko.qm ...).

#include <QString>
#include <QStringList>

namespace platform {
class SettingsFile;
}

enum class InterfaceLanguage {
    Design,   // the design's texts as they stand (C, POSIX): Korean where the design is Korean
    English,  // the English catalogue
    Korean,   // the Korean catalogue
};

// The language for the desktop's list of preferred languages, most wanted first (Korean and
// English their catalogues, C and POSIX the design's texts; a language the program has no texts
// for is passed over for the next one, and a list of only such languages gets English, as does
// such a language followed by C, which is how Qt ends the list of a locale it does not know:
// LANG=xx_YY.UTF-8 gives "xx-YY", "C"), unless the settings value is "ko" or "en". Any other
// setting is reported through *badSetting and follows the locale.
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
// must exist), with Qt's own texts in that language where Qt has them; false when the program's
// catalogue cannot be loaded, in which case the design's texts stay. Qt's catalogue missing
// (qt6-translations-l10n not installed) leaves Qt's texts in English and is no failure.
bool InstallInterfaceLanguage(InterfaceLanguage language);

// The language installed last; the design's until InstallInterfaceLanguage says otherwise.
InterfaceLanguage CurrentInterfaceLanguage();
