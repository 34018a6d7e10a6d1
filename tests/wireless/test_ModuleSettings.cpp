// The enable code and the default key come from the settings file, with build-time defaults.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "platform/SettingsFile.h"
#include "support/ByteList.h"
#include "support/TempPortMap.h"
#include "wireless/ModuleSettings.h"

using testing_support::Bytes;

TEST(ModuleSettings, ParseHexPairsTakesExactlyCountPairs) {
    struct Case {
        const char* text;
        int count;
        std::optional<QByteArray> bytes;
    };
    // Any run of blanks or tabs separates the pairs, also in front and at the end. "aabb cc" is
    // asked for two pairs so that the number of groups is right and only the four-digit group can
    // be the reason for refusing it. Too many pairs are refused like too few; nothing is cut or
    // filled up.
    const Case cases[] = {
        {"00 11 22", 3, Bytes({0x00, 0x11, 0x22})},
        {"aa Bb cC", 3, Bytes({0xAA, 0xBB, 0xCC})},
        {"  aa\tbb   cc ", 3, Bytes({0xAA, 0xBB, 0xCC})},
        {"aa bb", 3, std::nullopt},
        {"aa bb cc dd", 3, std::nullopt},
        {"aabb cc", 2, std::nullopt},
        {"a bb cc", 3, std::nullopt},
        {"gg hh ii", 3, std::nullopt},
        {"0x1 22 33", 3, std::nullopt},
        {"11,22,33", 3, std::nullopt},
        {"", 1, std::nullopt},
    };
    for (const Case& c : cases) {
        // Comparing the optionals covers both outcomes at once: a refusal must be nullopt, not an
        // empty array.
        EXPECT_EQ(ModuleSettings::ParseHexPairs(QString::fromLatin1(c.text), c.count), c.bytes)
            << c.text;
    }
}

TEST(ModuleSettings, BuildDefaultsAreWellFormed) {
    QTemporaryDir dir;
    // The path names no file, so what is loaded can only be the build's defaults.
    const ModuleSettings settings = ModuleSettings::Load(dir.filePath("absent.conf"));
    ASSERT_TRUE(settings.EnableCode().has_value()) << settings.EnableCodeText().toStdString();
    EXPECT_EQ(settings.EnableCode()->size(), ModuleSettings::kEnableCodeLength);
    // The settings keep the key as text, so its form is checked by parsing it with the length a
    // key must have.
    EXPECT_TRUE(ModuleSettings::ParseHexPairs(settings.SecurityKeyText(),
                                              ModuleSettings::kSecurityKeyLength)
                    .has_value())
        << settings.SecurityKeyText().toStdString();
}

TEST(ModuleSettings, TheSettingsFileOverridesTheDefaults) {
    // This has to exist before the path is asked for, and must live to the end of the test, so
    // that the path and the Load below both stay inside the temporary folder.
    TempPortMap configHome;  // XDG_CONFIG_HOME of the test's own
    const QString path = platform::SettingsFilePath();
    EXPECT_EQ(path, configHome.ConfigHome() + "/veltrix-terminal/veltrix-terminal.conf");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    {
        // The inner block closes the file before Load reads it; until then part of the text could
        // still be in QFile's buffer.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "[wireless]\n"
            "enable_code=a1 b2 c3 d4 e5 f6 07 18\n"
            "default_security_key=00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF\n");
    }
    const ModuleSettings settings = ModuleSettings::Load();
    EXPECT_EQ(settings.EnableCode(), Bytes({0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6, 0x07, 0x18}));
    // The key comes back as the text written in the file, while the enable code is already turned
    // into bytes.
    EXPECT_EQ(settings.SecurityKeyText(),
              QString("00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF"));
}

TEST(ModuleSettings, AMalformedEnableCodeIsRefusedNotCut) {
    QTemporaryDir dir;
    const QString path = dir.filePath("veltrix-terminal.conf");
    {
        // QSettings writes its changes out when destroyed, at the latest, so the block has to end
        // before Load.
        QSettings file(path, QSettings::IniFormat);
        // Seven well-formed pairs where eight are needed: the length alone makes the code
        // unusable.
        file.setValue(ModuleSettings::kEnableCodeKey, "01 02 03 04 05 06 07");
    }
    const ModuleSettings settings = ModuleSettings::Load(path);
    EXPECT_FALSE(settings.EnableCode().has_value());
}

TEST(ModuleSettings, AMalformedKeyIsToldApartFromAGoodOne) {
    QTemporaryDir dir;
    const QString path = dir.filePath("veltrix-terminal.conf");
    // The cases fail by a wrong digit and count, then by count alone with 15 pairs, and the last
    // is good with lower-case digits.
    for (const auto& [key, good] :
         {std::pair{"zz 11 22", false},
          std::pair{"00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE", false},
          std::pair{"00 11 22 33 44 55 66 77 88 99 aa bb cc dd ee ff", true}}) {
        {
            QSettings file(path, QSettings::IniFormat);
            file.setValue(ModuleSettings::kSecurityKeyKey, key);
        }
        const ModuleSettings settings = ModuleSettings::Load(path);
        EXPECT_EQ(settings.SecurityKeyIsWellFormed(), good) << key;
        // Even a malformed key is handed out unchanged, so its text must not be taken as valid
        // without asking SecurityKeyIsWellFormed.
        EXPECT_EQ(settings.SecurityKeyText(), QString::fromLatin1(key));
    }
}

// A file that cannot be used gives no enable code, not the build's default in its place.
TEST(ModuleSettings, AnUnusableFileGivesNoEnableCode) {
    QTemporaryDir dir;
    const QString path = dir.filePath("veltrix-terminal.conf");
    // Makes a folder under the settings file's name, so that the path exists but cannot be read as
    // a file.
    ASSERT_TRUE(QDir().mkpath(path));
    const ModuleSettings settings = ModuleSettings::Load(path);
    EXPECT_EQ(settings.FileProblem(), QString("is a folder"));
    EXPECT_FALSE(settings.EnableCode().has_value());
}
