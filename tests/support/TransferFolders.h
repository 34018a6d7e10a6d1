#pragma once
// The folders of a file transfer test, both in a temporary folder of its own: "far" for the
// program on the far end of the line, "here" for the side under test; and a file's bytes written
// or read in one call. A fixture takes it as a base, so its tests name Far(...) and Here(...).

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TransferFolders {
protected:
    // Makes both folders; fails the current test when it cannot.
    void MakeFolders();
    // The path of name in the far end's folder, or the folder itself (with a slash) for none.
    QString Far(const QString& name = {}) const { return m_dir.path() + "/far/" + name; }
    // The same in the folder of the side under test.
    QString Here(const QString& name = {}) const { return m_dir.path() + "/here/" + name; }

    // Fails the current test when the file cannot be written whole.
    static void WriteFile(const QString& path, const QByteArray& bytes);
    // Empty when the file cannot be read.
    static QByteArray ReadFile(const QString& path);

private:
    QTemporaryDir m_dir;
};
