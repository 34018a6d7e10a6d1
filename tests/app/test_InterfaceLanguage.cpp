// The interface's language: the choice from the desktop's preferred languages and the settings
// file, the English catalogue installed and taken away again, and what follows the language
// outside the catalogue (the connection time). The English texts of the windows and boxes are
// read end to end (tests/e2e/accessibility.sh under an English locale).

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTranslator>

#include "TerminalFixture.h"
#include "WirelessFixture.h"
#include "app/CAboutDlg.h"
#include "app/CTerminalDlg.h"
#include "app/InterfaceLanguage.h"
#include "platform/SettingsFile.h"
#include "res/DialogTemplates.h"
#include "res/Resources.h"
#include "serial/PortDirectory.h"
#include "support/QtTestApp.h"
#include "support/TempPortMap.h"

namespace {

struct Choice {
    QStringList uiLanguages;  // as QLocale::system().uiLanguages() gives them
    const char* setting;
    InterfaceLanguage expected;
    bool badSetting;
};

const InterfaceLanguage kDesign = InterfaceLanguage::Design;
const InterfaceLanguage kEnglish = InterfaceLanguage::English;
const InterfaceLanguage kKorean = InterfaceLanguage::Korean;

// Puts the design's texts back whatever a test installed.
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override { testing_support::QtApp(); }
    void TearDown() override { InstallInterfaceLanguage(kDesign); }
};

void WriteSettings(const char* text) {
    const QString path = platform::SettingsFilePath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

}  // namespace

TEST(InterfaceLanguageChoice, FollowsTheLocaleUnlessTheSettingsFileNamesALanguage) {
    const Choice cases[] = {
        // LANG=ko_KR.UTF-8: the Korean catalogue; LANG=C / POSIX / C.UTF-8, nothing set: the
        // design's texts.
        {{"ko-KR", "ko-Kore-KR", "ko"}, "", kKorean, false},
        {{"C"}, "", kDesign, false},
        {{"POSIX"}, "", kDesign, false},
        {{}, "", kDesign, false},
        // English and every language the program has no texts for: English, also when Qt ends
        // the list of a locale it does not know with C (LANG=xx_YY.UTF-8, LANGUAGE=xx).
        {{"en-US", "en-Latn-US", "en"}, "", kEnglish, false},
        {{"en-GB", "en-Latn-GB"}, "", kEnglish, false},
        {{"de-DE", "de-Latn-DE", "de"}, "", kEnglish, false},
        {{"zh-CN", "zh-Hans-CN", "zh"}, "", kEnglish, false},
        {{"xx-YY", "C"}, "", kEnglish, false},
        {{"xx", "C"}, "", kEnglish, false},
        // LANGUAGE=fr:ko and LANGUAGE=de:en: the first language the program has wins.
        {{"fr", "fr-Latn-FR", "fr-FR", "ko", "ko-Kore-KR", "ko-KR"}, "", kKorean, false},
        {{"de", "de-Latn-DE", "en", "en-Latn-US"}, "", kEnglish, false},
        // [interface] language overrides the locale, in any case and with blanks around it.
        {{"ko-KR", "ko"}, "en", kEnglish, false},
        {{"C"}, "en", kEnglish, false},
        {{"C"}, "ko", kKorean, false},
        {{"en-US", "en"}, "ko", kKorean, false},
        {{"de-DE"}, " KO ", kKorean, false},
        // Any other value is reported and the locale decides.
        {{"en-US", "en"}, "fr", kEnglish, true},
        {{"ko-KR", "ko"}, "english", kKorean, true},
        {{"C"}, "design", kDesign, true},
    };
    for (const Choice& c : cases) {
        bool bad = !c.badSetting;
        EXPECT_EQ(ChooseInterfaceLanguage(c.uiLanguages, QString::fromUtf8(c.setting), &bad),
                  c.expected)
            << c.uiLanguages.join(',').toStdString() << " / '" << c.setting << "'";
        EXPECT_EQ(bad, c.badSetting) << c.setting;
    }
}

TEST(InterfaceLanguageChoice, TheSettingsFileOfTheUserIsRead) {
    // Each value in a settings file of its own: QSettings keeps what it read of a file.
    for (const auto& [text, expected] : {std::pair{"[interface]\nlanguage=en\n", kEnglish},
                                         std::pair{"[interface]\nlanguage=ko\n", kKorean}}) {
        TempPortMap configHome;  // XDG_CONFIG_HOME of the test's own
        WriteSettings(text);
        EXPECT_EQ(InterfaceLanguageOfUser(), expected) << text;
    }
}

// A value that names no language is a line of the settings box; one that does, or none, is not.
TEST(InterfaceLanguageChoice, ASettingThatNamesNoLanguageIsARemarkOfTheSettingsFile) {
    const std::pair<const char*, const char*> cases[] = {
        {"[interface]\nlanguage=en\n", ""},
        {"[interface]\nlanguage= KO \n", ""},
        {"[interface]\n", ""},
        {"[interface]\nlanguage=fr\n",
         "[interface] language is \"fr\", not ko or en; the locale chooses the language."},
    };
    for (const auto& [text, remark] : cases) {
        TempPortMap configHome;
        WriteSettings(text);
        EXPECT_EQ(InterfaceLanguageSettingRemark(platform::SettingsFile()).toStdString(), remark)
            << text;
    }
}

TEST_F(LanguageTest, TheCataloguesAreBuiltInAndCanBeTakenAwayAgain) {
    EXPECT_EQ(CurrentInterfaceLanguage(), kDesign);
    // A text the program added in English, a design's text in English and one in Korean, and a
    // text of Qt's own (the edits' context menu), as each language shows them.
    struct Shown {
        InterfaceLanguage language;
        const char* added;
        const char* design;
        const char* korean;
        bool qtInKorean;
    };
    const char* const korean = "시리얼 통신 연결에 성공하였습니다.";
    for (const Shown& shown : {Shown{kKorean, "로그 시작...", "Periodic", korean, true},
                               Shown{kEnglish, "Start Log...", "Periodic",
                                     "The serial connection is established.", false},
                               Shown{kKorean, "로그 시작...", "Periodic", korean, true},
                               Shown{kDesign, "Start Log...", "Periodic", korean, false}}) {
        ASSERT_TRUE(InstallInterfaceLanguage(shown.language));
        EXPECT_EQ(CurrentInterfaceLanguage(), shown.language);
        EXPECT_EQ(QCoreApplication::translate("CTerminalDlg", "Start Log..."),
                  QString::fromUtf8(shown.added));
        EXPECT_EQ(QCoreApplication::translate("DialogTemplate", "Periodic"),
                  QString::fromUtf8(shown.design));
        EXPECT_EQ(QCoreApplication::translate("CTerminalDlg", korean),
                  QString::fromUtf8(shown.korean));
        // Qt's catalogue (qt6-translations-l10n) in Korean only: "&Undo" is its own English.
        const QString undo = QCoreApplication::translate("QLineEdit", "&Undo");
        EXPECT_EQ(undo != QStringLiteral("&Undo"), shown.qtInKorean) << undo.toStdString();
    }
    ASSERT_TRUE(InstallInterfaceLanguage(kDesign));
    EXPECT_EQ(CurrentInterfaceLanguage(), kDesign);
}

TEST_F(LanguageTest, TheDesignsLocaleCountsInEnglishAndLeavesEveryOtherTextAsItStands) {
    ASSERT_TRUE(InstallInterfaceLanguage(kDesign));
    // A count the program added: its English forms instead of the source's "(s)" ...
    EXPECT_EQ(QCoreApplication::translate("CTermFindBar", "%n matches", "", 1), "1 match");
    EXPECT_EQ(QCoreApplication::translate("CTermFindBar", "%n matches", "", 3), "3 matches");
    EXPECT_EQ(
        QCoreApplication::translate("CWirelessUartDlg", "%n register(s) were written.", nullptr, 1),
        "1 register was written.");
    // ... and nothing else of the English catalogue: the design's texts, its mended typos, and
    // texts without a count stay their sources.
    EXPECT_EQ(QCoreApplication::translate("DialogTemplate", "Netwokr ID"), "Netwokr ID");
    EXPECT_EQ(QCoreApplication::translate("CTerminalDlg", "시리얼 통신 연결에 성공하였습니다."),
              QString::fromUtf8("시리얼 통신 연결에 성공하였습니다."));
}

// The templates' texts reach the catalogues only through their QT_TRANSLATE_NOOP marks; a text
// that lost its mark would show untranslated in English (and stay English in Korean) without the
// catalogue test noticing.
TEST(Catalogues, EveryTemplateAndMenuTextHasATranslation) {
    for (const char* catalogue :
         {":/i18n/veltrix-terminal_en.qm", ":/i18n/veltrix-terminal_ko.qm"}) {
        SCOPED_TRACE(catalogue);
        QTranslator translator;
        ASSERT_TRUE(translator.load(QString::fromLatin1(catalogue)));
        auto expectTranslated = [&](const char* context, const char* text, int where) {
            if (text &&
                QString::fromUtf8(text).contains(QRegularExpression(QStringLiteral("[A-Za-z]"))) &&
                !QString::fromUtf8(text).startsWith(QStringLiteral("COM"))) {
                EXPECT_FALSE(translator.translate(context, text).isNull())
                    << "'" << text << "' of template or menu " << where;
            }
        };
        for (const platform::DialogTemplate* dialog :
             {&res::TerminalDialog(), &res::WirelessUartDialog(), &res::AboutDialog(),
              &res::PortSettingsDialog(), &res::TxDataDialog()}) {
            expectTranslated("DialogTemplate", dialog->caption, dialog->id);
            for (const platform::ControlTemplate& control : dialog->controls) {
                expectTranslated("DialogTemplate", control.text, dialog->id);
                for (const char* item : control.items) {
                    if (QByteArray(item) != "NX500M" && QByteArray(item) != "QT500") {
                        expectTranslated("DialogTemplate", item, dialog->id);
                    }
                }
            }
            for (const platform::ControlName& name : dialog->names) {
                expectTranslated("DialogTemplate", name.name, dialog->id);
            }
        }
        for (int id : {IDR_MENU_TERMINAL, IDR_MENU_INRICH}) {
            const platform::MenuTemplate* menu = res::FindMenu(id);
            ASSERT_NE(menu, nullptr);
            for (const platform::PopupTemplate& popup : menu->popups) {
                if (id == IDR_MENU_TERMINAL) {  // the pane menu's pop-up is never shown by name
                    expectTranslated("MenuTemplate", popup.text, id);
                }
                for (const platform::MenuItemTemplate& item : popup.items) {
                    expectTranslated("MenuTemplate", item.text, id);
                }
            }
        }
    }
}

TEST_F(LanguageTest, TheConnectionTimeFollowsTheLanguage) {
    const QDateTime time(QDate(2026, 12, 5), QTime(9, 3, 7));
    EXPECT_EQ(CTerminalDlg::MakeDateTimeText(time), QStringLiteral("2026년12월 5일 09시03분07초"));
    ASSERT_TRUE(InstallInterfaceLanguage(kEnglish));
    EXPECT_EQ(CTerminalDlg::MakeDateTimeText(time), QStringLiteral("2026-12-05 09:03:07"));
    ASSERT_TRUE(InstallInterfaceLanguage(kKorean));
    EXPECT_EQ(CTerminalDlg::MakeDateTimeText(time), QStringLiteral("2026년12월 5일 09시03분07초"));
}

// The About box's history is the design's own words in every language but English, whose
// catalogue mends their English.
TEST_F(LanguageTest, TheHistoryReadsAsEnglishInEnglishAndAsTheDesignsOtherwise) {
    const std::pair<InterfaceLanguage, const char*> cases[] = {
        {kEnglish, "\r\n 2005.11.22 The period is taken when its field loses the focus. \r\n"},
        {kKorean, "\r\n 2005.11.22 Period Value kill focus. \r\n"},
        {kDesign, "\r\n 2005.11.22 Period Value kill focus. \r\n"}};
    for (const auto& [language, first] : cases) {
        ASSERT_TRUE(InstallInterfaceLanguage(language));
        const CAboutDlg about;
        EXPECT_TRUE(about.m_strHistory.startsWith(QString::fromLatin1(first)))
            << about.m_strHistory.left(80).toStdString();
        EXPECT_TRUE(
            about.m_strHistory.endsWith(QStringLiteral("2006.07.25 Wireless UART added. \r\n")));
    }
    ASSERT_TRUE(InstallInterfaceLanguage(kDesign));
}

// The main window in English: built after the catalogue was installed, as the program does.
class EnglishTerminalTest : public TerminalFixture {
protected:
    void SetUp() override {
        testing_support::QtApp();
        ASSERT_TRUE(InstallInterfaceLanguage(kEnglish));
        TerminalFixture::SetUp();
    }
    void TearDown() override {
        TerminalFixture::TearDown();
        InstallInterfaceLanguage(kDesign);
    }
};

TEST_F(EnglishTerminalTest, ConnectingAndDisconnectingSayItInEnglish) {
    RunConnection(kPort);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"))
                    .match(m_dlg->GetDlgItemText(IDC_STATUS_TIME))
                    .hasMatch())
        << m_dlg->GetDlgItemText(IDC_STATUS_TIME).toStdString();
    Disconnect();
    EXPECT_EQ(m_dlg->GetDlgItemText(IDC_STATUS_PORT), QStringLiteral("Port Closed"));
    ASSERT_EQ(m_boxes->Boxes().size(), 2u);
    EXPECT_EQ(m_boxes->Boxes()[0].text.toStdString(), "The serial connection is established.");
    EXPECT_EQ(m_boxes->Boxes()[0].caption, QStringLiteral("COM 7"));
    EXPECT_EQ(m_boxes->Boxes()[1].text.toStdString(), "The serial connection is closed.");
}

TEST_F(EnglishTerminalTest, AFailedConnectionGivesItsReasonInEnglish) {
    PtyPair ninth;
    m_map->Pin(9, ninth.SlavePath());
    // Unplugged after it was chosen.
    RunConnection(9, [&](CPortSettingsDlg&) {
        ASSERT_TRUE(PortDirectory::Unpin(m_map->MapDir(), 9, ninth.SlavePath()));
    });
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].text.toStdString(),
              "The serial connection failed.\nThis computer has no port COM9.");
    EXPECT_EQ(m_boxes->Boxes()[0].caption, QStringLiteral("COM 9"));
}

// The Wireless UART window in English: its template's texts, the labels inside its screen-reader
// names and its boxes come from the catalogue (where the design's spelling slips are mended).
class EnglishWirelessTest : public WirelessFixture {
protected:
    void SetUp() override {
        testing_support::QtApp();
        ASSERT_TRUE(InstallInterfaceLanguage(kEnglish));
        WirelessFixture::SetUp();
    }
    void TearDown() override {
        WirelessFixture::TearDown();
        InstallInterfaceLanguage(kDesign);
    }
};

TEST_F(EnglishWirelessTest, TheWindowSaysItsTextsInEnglish) {
    ASSERT_TRUE(OpenWireless());
    EXPECT_EQ(m_wl->Item<QComboBox>(IDC_WAIT_STATUS)->itemText(0), "No Waiting Status");
    QStringList labels;
    for (QLabel* label : m_wl->Client()->findChildren<QLabel*>()) {
        labels << label->text();
    }
    EXPECT_TRUE(labels.contains("Network ID")) << labels.join('|').toStdString();
    EXPECT_FALSE(labels.contains("Netwokr ID"));
    EXPECT_EQ(m_wl->GetDlgItem(IDC_NETWORK_ID_EDIT)->accessibleName(), "Network ID write");
    EXPECT_EQ(m_wl->GetDlgItem(IDC_NETWORK_ID_WRITE)->accessibleName(), "WRITE Network ID");
    Click(IDC_CHANNEL_READ);
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].text.toStdString(), "The serial port is not connected.");
    EXPECT_EQ(m_boxes->Boxes()[0].caption, "Warning");
}

// The Wireless UART window in Korean: the design's texts as they stand (its spelling slips too),
// the program's own screen-reader names around them in Korean.
class KoreanWirelessTest : public WirelessFixture {
protected:
    void SetUp() override {
        testing_support::QtApp();
        ASSERT_TRUE(InstallInterfaceLanguage(kKorean));
        WirelessFixture::SetUp();
    }
    void TearDown() override {
        WirelessFixture::TearDown();
        InstallInterfaceLanguage(kDesign);
    }
};

TEST_F(KoreanWirelessTest, TheDesignsTextsStayAndTheAddedOnesAreKorean) {
    ASSERT_TRUE(OpenWireless());
    EXPECT_EQ(m_wl->Item<QComboBox>(IDC_WAIT_STATUS)->itemText(0), "No Wating Status");
    EXPECT_EQ(m_wl->GetDlgItem(IDC_NETWORK_ID_EDIT)->accessibleName(), "Netwokr ID 쓰기");
    EXPECT_EQ(m_wl->GetDlgItem(IDC_NETWORK_ID_WRITE)->accessibleName(), "WRITE Netwokr ID");
    Click(IDC_CHANNEL_READ);
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].text.toStdString(), "Serial이 연결되지 않았습니다.");
    EXPECT_EQ(m_boxes->Boxes()[0].caption, "Warning");
}
