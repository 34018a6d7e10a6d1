// Module profile files: what is written, what is read back, and every file that must be refused
// as a whole with the entry at fault named.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>

#include "support/ByteList.h"
#include "wireless/ModuleProfile.h"

using testing_support::Bytes;

namespace {

// The pointer FindRowByCode returns is dereferenced without a check, so pass only codes that have
// a row in the register table.
const RegisterRow& Row(uint8_t code) {
    return *FindRowByCode(code);
}

// A profile with a value for every register, the key as asked.
ModuleProfile FullProfile(bool withKey) {
    ModuleProfile profile;
    // The type must differ from a fresh profile's, which is written as QT500: index 0 is NX500M,
    // so a type lost between saving and loading would show.
    profile.SetDeviceType(0);
    for (const RegisterRow& row : kRegisterRows) {
        // Two rows can be left out: those that are no profile entries, and the key unless withKey
        // is set.
        if (IsProfileRow(row) && (withKey || row.layout != ValueLayout::Key)) {
            QByteArray value;
            for (int i = 0; i < ProfileValueBytes(row); ++i) {
                // Counting up from the row's own code makes neighbouring bytes differ:
                // MODE/OPTION, code 0x16, gets 16 17. Swapped bytes, or a value filed under
                // another row, would then fail the comparison.
                value += char(row.code + i);
            }
            profile.SetValue(row, value);
        }
    }
    return profile;
}

// Only the permission bits are returned, the file type being masked off. When stat fails, the
// zeroed struct gives 0, which matches no expected mode, so the caller's comparison fails as well.
mode_t ModeOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return st.st_mode & 0777;
}

}  // namespace

// The entry names are part of the file format and are compared letter by letter, "Netwokr ID"
// included: changing a label in the register table changes what the files hold. A row with two
// fields is one entry with both names and both bytes.
TEST(ModuleProfile, EntriesAreNamedByTheTableAndHoldThePairsAsShown) {
    ModuleProfile profile;
    profile.SetValue(Row(REG_NETWORK_ID), Bytes({0xAB, 0xCD}));
    profile.SetValue(Row(REG_RETRY), Bytes({0x02, 0x03}));
    profile.SetValue(Row(REG_MODE_OPTION), Bytes({0x80, 0x01}));
    const QByteArray json = profile.ToJson();
    EXPECT_TRUE(json.contains("\"format_version\": 1")) << json.constData();
    EXPECT_TRUE(json.contains("\"device_type\": \"QT500\"")) << json.constData();
    EXPECT_TRUE(json.contains("\"Netwokr ID\": \"AB CD\"")) << json.constData();
    EXPECT_TRUE(json.contains("\"ChannelAccess Retry / NoAck Retry\": \"02 03\""))
        << json.constData();
    EXPECT_TRUE(json.contains("\"MODE/OPTION\": \"80 01\"")) << json.constData();
    // The FLASH row has no place in a profile; an entry of that name is also refused on reading.
    EXPECT_FALSE(json.contains("FLASH"));
}

// One round trip without the key and one with it, each checked three ways: the file's mode, the
// loaded values and the raw text.
TEST(ModuleProfile, SavedAndLoadedProfilesAreTheSameWithTheKeyOnlyWhenAsked) {
    QTemporaryDir dir;
    for (bool withKey : {false, true}) {
        const QString path = dir.filePath(withKey ? "with-key.json" : "without-key.json");
        const ModuleProfile saved = FullProfile(withKey);
        ASSERT_EQ(saved.Save(path), QString());
        // A file with the key is for its owner alone; one without follows the umask.
        const mode_t umaskNow = ::umask(0);
        ::umask(umaskNow);
        // The umask can be read only by setting it, hence the set and restore just above. With a
        // umask of 022 the file without the key must have 0666 & ~022 = 0644.
        EXPECT_EQ(ModeOf(path), withKey ? 0600u : (0666u & ~umaskNow)) << withKey;
        QString error;
        const auto loaded = ModuleProfile::Load(path, &error);
        ASSERT_TRUE(loaded) << error.toStdString();
        EXPECT_EQ(loaded->DeviceType(), 0);
        EXPECT_EQ(loaded->HoldsKey(), withKey);
        // Without the key exactly one entry may be missing; any other name in the list would be a
        // register that Save or Load dropped.
        EXPECT_EQ(loaded->MissingEntries(),
                  withKey ? QStringList() : QStringList{QStringLiteral("Security Key")});
        for (const RegisterRow& row : kRegisterRows) {
            // Value gives null for a register without a value, so the key's row is passed over in
            // the round without it.
            if (const QByteArray* value = saved.Value(row)) {
                ASSERT_TRUE(loaded->Value(row)) << ProfileEntryName(row).toStdString();
                EXPECT_EQ(*loaded->Value(row), *value);
            }
        }
        // The text is read directly because a loader could hide a key that was written after all.
        // EXPECT is used since ASSERT cannot return from a lambda that yields a value.
        const QByteArray text = [&] {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            return file.readAll();
        }();
        EXPECT_EQ(text.contains("Security Key"), withKey);
    }
}

// Permission bits belong to the existing file, so merely writing the key into it would leave it at
// 0644 and readable by everyone. The first save and the chmod set up just that case.
TEST(ModuleProfile, AKeyWrittenOverAWorldReadableFileGetsAFileOfItsOwn) {
    QTemporaryDir dir;
    const QString path = dir.filePath("profile.json");
    ASSERT_EQ(FullProfile(false).Save(path), QString());
    ::chmod(QFile::encodeName(path).constData(), 0644);
    ASSERT_EQ(FullProfile(true).Save(path), QString());
    EXPECT_EQ(ModeOf(path), 0600u);
    // The directory must hold the profile alone: no temporary or backup file, which might contain
    // the key, may stay behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"profile.json"});
}

TEST(ModuleProfile, FilesThatAreNoProfileAreRefusedNamingTheEntry) {
    struct Case {
        const char* text;
        const char* named;  // in the message
    };
    const Case cases[] = {
        {"{\"format_version\": 1, \"device_type\": \"QT500\", \"registers\": {", "JSON"},
        {"[1, 2]", "no JSON object"},
        {"{\"device_type\": \"QT500\", \"registers\": {}}", "\"format_version\""},
        {"{\"format_version\": \"1\", \"device_type\": \"QT500\", \"registers\": {}}",
         "\"format_version\""},
        {"{\"format_version\": 1.5, \"device_type\": \"QT500\", \"registers\": {}}",
         "\"format_version\""},
        {"{\"format_version\": 2, \"device_type\": \"QT500\", \"registers\": {}}",
         "format version 2"},
        // A version beyond the integers is still a newer program's.
        {"{\"format_version\": 3000000000, \"device_type\": \"QT500\", \"registers\": {}}",
         "format version 3000000000, from a newer program"},
        {"{\"format_version\": 1, \"device_type\": \"QT600\", \"registers\": {}}",
         "\"device_type\""},
        {"{\"format_version\": 1, \"device_type\": \"QT500\"}", "\"registers\""},
        {"{\"format_version\": 1, \"device_type\": \"QT500\", \"registers\": {\"Colour\": \"01\"}}",
         "\"Colour\""},
        {"{\"format_version\": 1, \"device_type\": \"QT500\", \"registers\": {\"Channel\": \"\"}}",
         "\"Channel\""},
        {"{\"format_version\": 1, \"device_type\": \"QT500\", \"registers\": {\"Channel\": 25}}",
         "\"Channel\""},
        {"{\"format_version\": 1, \"device_type\": \"QT500\", \"registers\": {\"Channel\": "
         "\"1G\"}}",
         "\"Channel\""},
        {"{\"format_version\": 1, \"device_type\": \"QT500\", \"registers\": {\"Netwokr ID\": "
         "\"1234\"}}",
         "\"Netwokr ID\""},
        {"{\"format_version\": 1, \"device_type\": \"QT500\", \"registers\": {\"Channel\": \"19\", "
         "\"Netwokr ID\": \"12\"}}",
         "\"Netwokr ID\" takes 2 byte pair(s), not 1"},
        {"{\"format_version\": 1, \"device_type\": \"QT500\", \"registers\": {\"Security Key\": "
         "\"00 11\"}}",
         "\"Security Key\" takes 16 byte pair(s), not 2"},
        {"{\"format_version\": 1, \"device_type\": \"QT500\", \"registers\": {\"FLASH Save\": "
         "\"FF\"}}",
         "\"FLASH Save\""},
        // A JSON reader keeps one value of a key given twice: here the second, good one.
        {"{\"format_version\": 1, \"device_type\": \"QT500\", \"registers\": {\"Channel\": "
         "\"zz\", \"Channel\": \"19\"}}",
         "The register \"Channel\" is given twice."},
        {"{\"format_version\": 1, \"device_type\": \"QT500\", \"registers\": {\"Channel\": "
         "\"19\", \"Chan\\u006eel\": \"1A\"}}",
         "The register \"Channel\" is given twice."},
        {"{\"format_version\": 1, \"device_type\": \"QT500\", \"registers\": {\"Channel\": "
         "\"19\"}, \"registers\": {\"Serial BPS\": \"0B\"}}",
         "The entry \"registers\" is given twice."},
        {"{\"format_version\": 1, \"format_version\": 1, \"device_type\": \"QT500\", "
         "\"registers\": {}}",
         "The entry \"format_version\" is given twice."},
        {"{\"format_version\": 1, \"device_type\": \"QT500\", \"registers\": {}, \"colour\": "
         "\"red\"}",
         "The entry \"colour\" is not one of a module profile's entries"},
        // A newer program's file may have entries of its own: its version is what is told.
        {"{\"format_version\": 2, \"device_type\": \"QT500\", \"registers\": {}, \"colour\": "
         "\"red\"}",
         "format version 2, from a newer program"},
    };
    for (const Case& c : cases) {
        QString error;
        // EXPECT keeps the loop going, so one run reports all the cases that fail.
        EXPECT_FALSE(ModuleProfile::FromJson(c.text, &error)) << c.text;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.named)))
            << c.text << " → " << error.toStdString();
    }
}

TEST(ModuleProfile, KeysAreTheKeysAJsonReaderSeesAndNothingInsideStringsCounts) {
    // Escapes, brackets, commas and colons inside the strings; the same name in two objects.
    QString error;
    const auto profile = ModuleProfile::FromJson(
        "{\"registers\": {\"Chan\\u006eel\": \"2A\", \"Serial BPS\": \"0B\"},\n"
        " \"device_type\":\"QT500\", \"format_version\": 1}",
        &error);
    ASSERT_TRUE(profile) << error.toStdString();
    EXPECT_EQ(*profile->Value(Row(REG_CHANNEL)), Bytes({0x2A}));
    // Decoded, the value is {"Channel": 1, [ and so holds a name, a colon and open brackets. A
    // search for repeated names that looked inside strings would report Channel as given twice;
    // the right complaint is about the hexadecimal pairs.
    const auto refused = ModuleProfile::FromJson(
        "{\"format_version\": 1, \"device_type\": \"QT500\", \"registers\": {\"Channel\": "
        "\"{\\\"Channel\\\": 1, [\", \"Serial BPS\": \"0B\"}}",
        &error);
    EXPECT_FALSE(refused);
    EXPECT_EQ(error, "The value of the register \"Channel\" is not hexadecimal byte pairs.");
}

TEST(ModuleProfile, MissingEntriesAreListedInTheTablesOrder) {
    QString error;
    const auto profile = ModuleProfile::FromJson(
        "{\"format_version\": 1, \"device_type\": \"NX500M\", \"registers\": {\"Channel\": "
        "\"19\", \"Serial BPS\": \"0b\"}}",
        &error);
    ASSERT_TRUE(profile) << error.toStdString();
    EXPECT_EQ(profile->DeviceType(), 0);
    // Lower-case digits are accepted too: "0b" gives 0x0B.
    EXPECT_EQ(*profile->Value(Row(REG_SERIAL_BPS)), Bytes({0x0B}));
    const QStringList missing = profile->MissingEntries();
    // The table has 16 profile entries and the file gives two of them, so 14 are missing. Channel,
    // which is given, no longer leads the list, and Transmit Power comes first.
    EXPECT_EQ(missing.size(), 14);
    EXPECT_EQ(missing.first(), "Transmit Power");
    EXPECT_EQ(missing.last(), "MODE/OPTION");
    EXPECT_FALSE(missing.contains("Channel"));
}

TEST(ModuleProfile, AFileTooLargeOrNoPlainFileIsNotRead) {
    QTemporaryDir dir;
    const QString big = dir.filePath("big.json");
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte over the limit is the smallest file that must be refused. Blanks are no JSON
    // either, so it is the text "64 KiB" in the message that proves the size was the reason.
    file.write(QByteArray(ModuleProfile::kMaxFileBytes + 1, ' '));
    // Closing writes out what QFile still buffers; before that the file on disk could be smaller
    // than the limit.
    file.close();
    QString error;
    EXPECT_FALSE(ModuleProfile::Load(big, &error));
    EXPECT_TRUE(error.contains("64 KiB")) << error.toStdString();
    const QString fifo = dir.filePath("fifo.json");
    // A plain blocking open of a FIFO for reading waits for a writer, and none comes here, so a
    // Load that opened it that way would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(ModuleProfile::Load(fifo, &error));  // returns at once, no reader waits
    EXPECT_FALSE(ModuleProfile::Load(dir.filePath("none.json"), &error));
    EXPECT_FALSE(ModuleProfile::Load(dir.path(), &error));
}
