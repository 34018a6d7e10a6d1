/*
 * Makes the two folders of a transfer test and moves whole files in and out of them.
 */
#include "TransferFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

void TransferFolders::MakeFolders() {
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("far")));
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("here")));
}

// A failed ASSERT leaves only this helper; the calling test runs on unless it checks for a fatal
// failure.
void TransferFolders::WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray TransferFolders::ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
