// The settings folder follows the XDG base-directory rules; the settings file is read with a
// reason for every way it can be unusable, and written one key at a time, keeping the user's
// lines. What the windows make of it is tested with them (tests/app).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>

#include "platform/SettingsFile.h"

namespace {

// Checks where the settings live, how a settings file is judged when read, and what one write does
// to its bytes. The reading and writing tests work in a temporary folder of their own, put raw
// bytes there, call SettingsFile and compare its answers or the bytes left behind. Results are
// also read through QSettings, so the writer has to stay compatible with Qt's own INI reader. The
// folder test changes an environment variable of the whole process, so this guard sets it for one
// scope and puts the previous state back.
class ConfigHome {
public:
    explicit ConfigHome(const char* value)
        : m_saved(qgetenv("XDG_CONFIG_HOME")),
          m_wasSet(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
        // Null and empty are different requests: nullptr removes the variable, while "" leaves it
        // set to nothing. The folder test needs both.
        if (value) {
            qputenv("XDG_CONFIG_HOME", value);
        } else {
            qunsetenv("XDG_CONFIG_HOME");
        }
    }
    ~ConfigHome() {
        // qgetenv() gives an empty array both for an unset variable and for an empty one, so the
        // separate flag decides whether to restore a value or remove the variable.
        if (m_wasSet) {
            qputenv("XDG_CONFIG_HOME", m_saved);
        } else {
            qunsetenv("XDG_CONFIG_HOME");
        }
    }

private:
    QByteArray m_saved;
    bool m_wasSet;
};

}  // namespace

TEST(SettingsFile, FolderAndFileUnderTheConfigurationHome) {
    const QString home = QDir::homePath() + "/.config/veltrix-terminal";
    struct Case {
        const char* xdgConfigHome;
        QString dir;
    };
    // Only an absolute path is taken as the configuration home; the other three rows fall back to
    // .config in the home folder.
    const Case cases[] = {
        {"/srv/conf", "/srv/conf/veltrix-terminal"},
        {nullptr, home},
        {"", home},
        {"relative/conf", home},  // invalid by the rules, so ignored
    };
    for (const Case& c : cases) {
        // Lives for one round of the loop, so each case starts from the environment the test
        // program was given.
        ConfigHome configHome(c.xdgConfigHome);
        // Streaming a null char pointer is not allowed, so the unset case is printed as a word.
        EXPECT_EQ(platform::ConfigDir(), c.dir) << (c.xdgConfigHome ? c.xdgConfigHome : "unset");
        EXPECT_EQ(platform::SettingsFilePath(), c.dir + "/veltrix-terminal.conf");
    }
}

// --- reading: every way a file can be unusable has its reason, and gives no values -----------

namespace {

struct Unusable {
    const char* name;
    std::function<void(const QString& path)> make;
    const char* reason;  // how Problem() starts
};

// ASSERT_* needs a function that returns void, and a failure leaves only this helper: the calling
// test goes on with the failure recorded. Opening with WriteOnly also empties a file that is
// already there.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A failed open gives a marker text, not an empty array, so a missing file cannot pass for an
// empty one in a comparison.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

const QByteArray kGood = "[wireless]\nenable_code=5A A5 01 02 03 04 05 06\n";

}  // namespace

TEST(SettingsFileReading, EachUnusableFileSaysWhyAndGivesNoValues) {
    const Unusable cases[] = {
        {"Folder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }, "is a folder"},
        {"Garbage",
         [](const QString& path) {
             // The length is given because the bytes are not text: 4 bytes, the 7 letters and a
             // final 0xC3 make 12. 0x89 cannot start a UTF-8 character, and 0xC3 announces a
             // second byte that never comes.
             WriteBytes(path, QByteArray("\x89\xfe\xff\x01garbage\xc3", 12));
         },
         "is not UTF-8 text"},
        {"NulBytes", [](const QString& path) { WriteBytes(path, kGood + QByteArray(4, '\0')); },
         "contains NUL bytes"},
        {"LineWithoutEquals",
         [](const QString& path) { WriteBytes(path, kGood + "# fine\n\nenable_code 01\n"); },
         "is not in the INI format: line 5 is not a [group]"},
        {"UnclosedGroup",
         [](const QString& path) { WriteBytes(path, "[wireless\nenable_code=01\n"); },
         "is not in the INI format: line 1"},
        {"Pipe", [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path), 0600), 0); },
         "is not a regular file"},
        {"Device", [](const QString& path) { ASSERT_TRUE(QFile::link("/dev/zero", path)); },
         "is not a regular file"},
        {"DanglingLink",
         [](const QString& path) { ASSERT_TRUE(QFile::link(path + ".gone", path)); },
         "is a link to "},
        {"TooLarge",
         [](const QString& path) {
             // The filler alone is as long as the limit, so kGood in front takes the file over it.
             // Semicolons make it one long comment, which leaves size as the only reason to refuse
             // it.
             WriteBytes(path, kGood + QByteArray(platform::SettingsFile::kMaxBytes, ';'));
         },
         "is larger than 1048576 bytes"},
    };
    for (const Unusable& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("veltrix-terminal.conf");
        c.make(path);
        // Pipes and devices have to be recognised by their type before any reading. Opening a pipe
        // that has no writer would block the test here, and /dev/zero never comes to an end.
        const platform::SettingsFile file(path);
        // Only the start is compared, because some reasons go on with details such as a link's
        // target.
        EXPECT_TRUE(file.Problem().startsWith(QString::fromUtf8(c.reason)))
            << c.name << ": " << file.Problem().toStdString();
        EXPECT_EQ(file.Path(), path);
        // Several of these files contain the key in a well-formed line. One fault anywhere makes
        // the whole file give nothing, not just the part after the fault.
        EXPECT_FALSE(file.Contains("wireless/enable_code")) << c.name;
        EXPECT_EQ(file.Value("wireless/enable_code", "fallback"), "fallback") << c.name;
    }
}

TEST(SettingsFileReading, AnUnreadableFileSaysSo) {
    // Permission bits do not stop root from reading, so the file could not be made unreadable
    // there.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("veltrix-terminal.conf");
    WriteBytes(path, kGood);
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    EXPECT_TRUE(platform::SettingsFile(path).Problem().startsWith("cannot be read: "));
}

TEST(SettingsFileReading, AGoodFileOrNoneIsNoProblem) {
    QTemporaryDir dir;
    const QString path = dir.filePath("veltrix-terminal.conf");
    // Nothing has been written yet: a missing file is a normal state, not a problem.
    EXPECT_EQ(platform::SettingsFile(path).Problem(), QString());
    WriteBytes(path, "; mine\n" + kGood + "[panes]\r\nrx_wrap_lines=true\r\n");
    const platform::SettingsFile file(path);
    EXPECT_EQ(file.Problem(), QString());
    EXPECT_EQ(file.Value("wireless/enable_code").toString(), "5A A5 01 02 03 04 05 06");
    EXPECT_TRUE(file.Value("panes/rx_wrap_lines").toBool());
}

// An editor's UTF-8 byte-order mark in front of the first line is no part of it.
TEST(SettingsFileReading, AByteOrderMarkAtTheStartIsSkipped) {
    // Three shapes of first line follow the mark: a group, a comment, and a group with blanks
    // inside its brackets and a CRLF break. A mark left in place would become part of that line.
    for (const QByteArray& first : {QByteArray("[wireless]\n"), QByteArray("; mine\n[wireless]\n"),
                                    QByteArray("[ wireless ]\r\n")}) {
        QTemporaryDir dir;
        const QString path = dir.filePath("veltrix-terminal.conf");
        WriteBytes(path, "\xEF\xBB\xBF" + first + "enable_code=5A A5 01 02 03 04 05 06\n");
        const platform::SettingsFile file(path);
        EXPECT_EQ(file.Problem(), QString()) << first.toStdString();
        EXPECT_EQ(file.Value("wireless/enable_code").toString(), "5A A5 01 02 03 04 05 06")
            << first.toStdString();
    }
}

// A key given more than once: QSettings takes the last without a word, so the file says which.
TEST(SettingsFileReading, AKeyGivenMoreThanOnceIsARemarkNamingItsLines) {
    struct Case {
        const char* name;
        QByteArray text;
        QStringList remarks;
        const char* key;  // read back as the last line gives it
        const char* value;
    };
    const Case cases[] = {
        {"OneSection",
         "[a]\nb=1\nc=2\nb=3\n",
         {"[a] b is given more than once, on lines 2, 4; the last one, on line 4, applies."},
         "a/b",
         "3"},
        {"TwoSectionsOfOneGroup",
         "[a]\nb=1\n[c]\nb=2\n[ a ]\nb=3\n; end\n[a]\nb=4\n",
         {"[a] b is given more than once, on lines 2, 6, 9; the last one, on line 9, applies."},
         "a/b",
         "4"},
        {"BeforeAnyGroupAndInGeneral",
         "b=1\n[General]\nb=2\n",
         {"[General] b is given more than once, on lines 1, 3; the last one, on line 3, applies."},
         "b",
         "2"},
        {"ContinuedLinesCount",
         "[a]\nb=one\\\n two\nb=3\n",
         {"[a] b is given more than once, on lines 2, 4; the last one, on line 4, applies."},
         "a/b",
         "3"},
        {"SpelledAsAPath",
         "[a]\nb/c=1\n[a/b]\nc=2\n",
         {"[a/b] c is given more than once, on lines 2, 4; the last one, on line 4, applies."},
         "a/b/c",
         "2"},
        {"InTheOrderOfTheirLastLines",
         "[a]\nx=1\ny=1\ny=2\nx=2\n",
         {"[a] y is given more than once, on lines 3, 4; the last one, on line 4, applies.",
          "[a] x is given more than once, on lines 2, 5; the last one, on line 5, applies."},
         "a/x",
         "2"},
        // Keys are told apart by case, and a group of another name is another group.
        {"NoneRepeated", "[a]\nb=1\nB=2\n[ab]\nb=3\n", {}, "a/b", "1"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("veltrix-terminal.conf");
        WriteBytes(path, c.text);
        const platform::SettingsFile file(path);
        // A repeated key is only a remark: the file stays usable and its values are still given.
        EXPECT_EQ(file.Problem(), QString()) << c.name;
        EXPECT_EQ(file.Remarks(), c.remarks) << c.name;
        EXPECT_EQ(file.Value(c.key).toString(), c.value) << c.name;
    }
}

// --- writing: one key's line changes, every other line stays as the user wrote it ----------

namespace {

struct Edit {
    const char* name;
    QByteArray before;  // empty: no file
    const char* key;
    QVariant value;
    QByteArray after;
};

// Mixes comments, blank lines, commas and blanks around an equals sign, which a rewrite of the
// whole file would be likely to lose. The blank line at the end matters too: a key added to
// [panes] goes before it, a new group after it.
const QByteArray kHandWritten =
    "; my modules\n"
    "[wireless]\n"
    "# the lab's code\n"
    "enable_code=5A,A5,01,02,03,04,05,06\n"
    "default_security_key = 00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF\n"
    "\n"
    "; the panes\n"
    "[panes]\n"
    "rx_wrap_lines=false\n"
    "\n";

}  // namespace

TEST(SettingsFileWriting, ChangesOnlyTheKeysLine) {
    // The expected bytes show which line is chosen. A new key goes after the last key of its
    // group's last section, so f follows e and not b. An existing key is changed where it was last
    // given, as that is the one read. A value continued over two lines is replaced as a whole,
    // since its second line would otherwise be left behind as a line of its own.
    const Edit cases[] = {
        {"ReplacesInPlace", kHandWritten, "panes/rx_wrap_lines", true,
         QByteArray(kHandWritten).replace("rx_wrap_lines=false", "rx_wrap_lines=true")},
        {"AddsAfterTheGroupsLastKey", kHandWritten, "panes/tx_wrap_lines", true,
         QByteArray(kHandWritten)
             .replace("rx_wrap_lines=false\n", "rx_wrap_lines=false\ntx_wrap_lines=true\n")},
        {"AddsAGroupAtTheEnd", kHandWritten, "capture/folder", "/home/me/logs",
         kHandWritten + "[capture]\nfolder=/home/me/logs\n"},
        {"KeepsTheFilesLineBreaks", "[panes]\r\nrx_wrap_lines=false\r\n; end\r\n",
         "panes/rx_wrap_lines", true, "[panes]\r\nrx_wrap_lines=true\r\n; end\r\n"},
        {"KeepsAMissingLastBreak", "[panes]\nrx_wrap_lines=false", "panes/rx_wrap_lines", true,
         "[panes]\nrx_wrap_lines=true"},
        {"TheLastOfTwoIsTheOneRead", "[panes]\nrx_wrap_lines=false\nrx_wrap_lines=false\n",
         "panes/rx_wrap_lines", true, "[panes]\nrx_wrap_lines=false\nrx_wrap_lines=true\n"},
        {"TheLastOfOneGroupInTwoSpellings", "[a]\nb=1\n[ a ]\nb=2\n", "a/b", 3,
         "[a]\nb=1\n[ a ]\nb=3\n"},
        {"KeepsAByteOrderMark", "\xEF\xBB\xBF[panes]\nrx_wrap_lines=false\n", "panes/rx_wrap_lines",
         true, "\xEF\xBB\xBF[panes]\nrx_wrap_lines=true\n"},
        {"AByteOrderMarkAlone", "\xEF\xBB\xBF", "panes/rx_wrap_lines", true,
         "\xEF\xBB\xBF[panes]\nrx_wrap_lines=true\n"},
        {"AContinuedValueGoesWhole", "[a]\nb=one\\\ntwo\nc=3\n", "a/b", "x", "[a]\nb=x\nc=3\n"},
        {"AGroupInTwoSections", "[a]\nb=1\n[c]\nd=2\n[a]\ne=3\n", "a/f", 4,
         "[a]\nb=1\n[c]\nd=2\n[a]\ne=3\nf=4\n"},
        {"MakesTheFile", "", "panes/rx_wrap_lines", true, "[panes]\nrx_wrap_lines=true\n"},
        // A value left open by a backslash on the file's last line would take the new line
        // into itself: a blank line closes it first, which leaves its value as it was.
        {"KeepsACarriageReturnOfTheLinesOwn", "[a]\nb=one\r\r\nc=3\n", "a/c", "x",
         "[a]\nb=one\r\r\nc=x\n"},
        {"AValueLeftOpenAtTheEndIsClosedFirst", "[a]\nb=one\\", "a/c", "x", "[a]\nb=one\\\n\nc=x"},
    };
    for (const Edit& c : cases) {
        QTemporaryDir dir;
        // The subfolder is made below only for cases that start with a file. In the case without
        // one, Write() has to create the folder as well.
        const QString path = dir.filePath("sub/veltrix-terminal.conf");  // folder made on demand
        if (!c.before.isEmpty()) {
            ASSERT_TRUE(QDir().mkpath(dir.filePath("sub")));
            WriteBytes(path, c.before);
        }
        QString error;
        ASSERT_TRUE(platform::SettingsFile::Write(path, c.key, c.value, &error))
            << c.name << ": " << error.toStdString();
        // Compares the whole file byte for byte, so a changed line break, a lost comment or a
        // moved line fails even where QSettings would read the same values.
        EXPECT_EQ(ReadBytes(path).toStdString(), c.after.toStdString()) << c.name;
        // QSettings reads what was written, and everything else as before.
        const QSettings settings(path, QSettings::IniFormat);
        EXPECT_EQ(settings.value(c.key), c.value) << c.name;
    }
}

TEST(SettingsFileWriting, EveryValueReadsBackThroughQSettings) {
    // Most of these would change if written bare: QSettings splits a value at commas, takes a
    // semicolon as the start of a comment and trims outer blanks, while quotes, backslashes and
    // line breaks need escaping.
    const QVariant values[] = {true,
                               false,
                               12345,
                               "00 11 22 33",
                               "a, b; c # d",
                               " leading and trailing ",
                               "quote \" and back\\slash",
                               QString::fromUtf8("로그 폴더/é"),
                               "line\nbreak",
                               QStringList{"one", "two"},
                               ""};
    QTemporaryDir dir;
    const QString path = dir.filePath("veltrix-terminal.conf");
    // Written once, ahead of the loop. The first round adds the [capture] group, and later rounds
    // replace the value the round before left there.
    WriteBytes(path, kHandWritten);
    for (const QVariant& value : values) {
        ASSERT_TRUE(platform::SettingsFile::Write(path, "capture/folder", value, nullptr));
        const QSettings settings(path, QSettings::IniFormat);
        // A list of two does not convert to one string and would give an empty one on both sides,
        // so lists are compared as lists. The rest are compared as text because that is how an INI
        // file holds them: true comes back as "true".
        if (value.typeId() == QMetaType::QStringList) {
            EXPECT_EQ(settings.value("capture/folder").toStringList(), value.toStringList());
        } else {
            EXPECT_EQ(settings.value("capture/folder").toString(), value.toString());
        }
        EXPECT_EQ(platform::SettingsFile(path).Problem(), QString());
        // The hand-written part has to stay in front unchanged through all rounds, whatever value
        // is written after it.
        EXPECT_TRUE(ReadBytes(path).startsWith(kHandWritten)) << ReadBytes(path).toStdString();
    }
}

TEST(SettingsFileWriting, RefusesAnUnusableFileAndLeavesItAsItIs) {
    QTemporaryDir dir;
    const QString path = dir.filePath("veltrix-terminal.conf");
    const QByteArray garbage("\x89\xfe\xff\x01 not settings at all", 24);
    WriteBytes(path, garbage);
    QString error;
    EXPECT_FALSE(platform::SettingsFile::Write(path, "panes/rx_wrap_lines", true, &error));
    // The error is the path followed by the same reason that reading the file gives.
    EXPECT_EQ(error, path + " is not UTF-8 text");
    EXPECT_EQ(ReadBytes(path), garbage);
}

TEST(SettingsFileWriting, AFileThatIsALinkStaysALink) {
    QTemporaryDir dir;
    const QString target = dir.filePath("dotfiles/veltrix-terminal.conf");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("dotfiles")));
    WriteBytes(target, kHandWritten);
    const QString path = dir.filePath("veltrix-terminal.conf");
    ASSERT_TRUE(QFile::link(target, path));
    ASSERT_TRUE(platform::SettingsFile::Write(path, "panes/rx_wrap_lines", true, nullptr));
    // A writer that put a new file in place of the old one at this path would turn the link into a
    // regular file, and its link target would then be empty.
    EXPECT_EQ(QFileInfo(path).symLinkTarget(), target);
    // The change has to arrive in the file the link points to, not in a copy beside it.
    EXPECT_TRUE(ReadBytes(target).contains("rx_wrap_lines=true\n"));
}
