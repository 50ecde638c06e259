/*
 * Gives each test a fresh copy of the installed empty catalogue in a temporary program folder,
 * opens it as the program's DbConnection and clears the recorded messages and scripted dialog
 * answers, and TearDown closes that connection again. The exec and count helpers run SQL through
 * that same connection.
 */
#include "tests/support/catalogue_fixture.h"

#include "shell/cataloguefile.h"
#include "shell/programfolder.h"
#include "tests/support/message_recorder.h"

#include <QFile>

bool CopyEmptyCatalogue(const QString& path)
{
    // QFile::copy does not overwrite an existing file, so any old copy is removed first; the copy
    // is then made owner read-write so the connection can write to it whatever the source file's
    // permissions.
    QFile::remove(path);
    if (!QFile::copy(QStringLiteral(SONGVAULT_EMPTY_CATALOGUE), path))
        return false;
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

void CatalogueTest::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    SetProgramFolder(dir_.path());
    SetDatabasePath({});
    ASSERT_TRUE(CopyEmptyCatalogue(DatabasePath()));
    DbConnection().Open(DatabasePath(), CatalogueTables());
    Messages().shown.clear();
    Messages().answers.clear();
    FileDialogAnswers().answers.clear();
    FileDialogAnswers().asked = 0;
}

void CatalogueTest::TearDown() { DbConnection().Close(); }

db::Connection& CatalogueTest::conn() { return DbConnection(); }

void CatalogueTest::exec(const QString& statements)
{
    // Blank pieces, such as the one after a trailing ";" or between "a; ; b", are skipped rather
    // than run.
    for (const QString& sql : statements.split(u';', Qt::SkipEmptyParts))
        if (!sql.trimmed().isEmpty())
            conn().Execute(sql);
}

qint64 CatalogueTest::count(const QString& table)
{
    return conn().Scalar(QStringLiteral("select count(*) from ") + table).toLongLong();
}
