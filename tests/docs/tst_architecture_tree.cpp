/*
 * Compares the folder listing in docs/ARCHITECTURE.md with the folders that git's tracked files
 * imply, and fails on a difference in either direction. Both sides become sets of paths relative
 * to SOURCE_DIR without a trailing slash, so plain set subtraction gives the missing and the stale
 * entries. The test is skipped when git cannot list the files.
 */
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QtTest>

namespace {

// The folders the tree listing of docs/ARCHITECTURE.md names, without their trailing "/".
QStringList listedFolders(const QString& text) {
    const qsizetype heading = text.indexOf(QStringLiteral("\n### Tree\n"));
    if (heading < 0)
        return {};
    const qsizetype open = text.indexOf(QStringLiteral("\n```\n"), heading);
    // With no opening fence, open is -1 and this search starts at 0; the check below still rejects
    // that case.
    const qsizetype close = text.indexOf(QStringLiteral("\n```\n"), open + 1);
    if (open < 0 || close < 0)
        return {};
    QStringList folders;
    const QString block = text.mid(open + 5, close - open - 5);
    for (const QString& line : block.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The path ends at the first space, so "src/core/  shared types" gives "src/core"; an
        // indented line would give an empty path.
        const QString path = line.section(QLatin1Char(' '), 0, 0);
        folders << (path.endsWith(QLatin1Char('/')) ? path.chopped(1) : path);
    }
    return folders;
}

// QSet has no defined iteration order; sorting keeps the failure messages stable between runs.
QStringList sorted(QSet<QString> set) {
    QStringList list(set.begin(), set.end());
    list.sort();
    return list;
}

} // namespace

class TestArchitectureTree : public QObject {
    Q_OBJECT

private slots:
    void theTreeListsEveryFolderOfTheRepository() {
        QProcess git;
        git.setWorkingDirectory(QStringLiteral(SOURCE_DIR));
        git.start(QStringLiteral("git"), {QStringLiteral("ls-files")});
        if (!git.waitForFinished(60000) || git.exitStatus() != QProcess::NormalExit ||
            git.exitCode() != 0)
            QSKIP("not a git checkout");
        QSet<QString> tracked;
        for (const QString& file : QString::fromUtf8(git.readAllStandardOutput())
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // Git lists files, not folders, so each parent is derived: "a/b/c.cpp" adds "a/b",
            // then "a". A file at the root adds nothing.
            QString folder = file.section(QLatin1Char('/'), 0, -2);
            for (; !folder.isEmpty(); folder = folder.section(QLatin1Char('/'), 0, -2))
                tracked.insert(folder);
        }

        QFile doc(QStringLiteral(SOURCE_DIR "/docs/ARCHITECTURE.md"));
        QVERIFY(doc.open(QIODevice::ReadOnly));
        const QStringList listed = listedFolders(QString::fromUtf8(doc.readAll()));
        QVERIFY2(!listed.isEmpty(), "no tree listing under \"### Tree\"");
        const QSet<QString> named(listed.begin(), listed.end());
        QCOMPARE(named.size(), listed.size()); // each folder once

        const QStringList missing = sorted(tracked - named);
        const QStringList stale = sorted(named - tracked);
        QVERIFY2(missing.isEmpty(),
                 qPrintable("not listed: " + missing.join(QStringLiteral(", "))));
        QVERIFY2(stale.isEmpty(),
                 qPrintable("listed but absent: " + stale.join(QStringLiteral(", "))));
    }
};

TENDAL_TEST_GUILESS_MAIN(TestArchitectureTree)
#include "tst_architecture_tree.moc"
