/*
 * Finds sqlite3 on the PATH and runs it with the file and the SQL as its two arguments, waiting up
 * to 30 seconds.
 */
#include "tests/support/stock_tool.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

QString StockTool(const QString& path, const QString& sql)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    // EXPECT rather than ASSERT, so the function still returns whatever output it got.
    EXPECT_FALSE(tool.isEmpty()) << "the sqlite3 tool is missing (scripts/setup.sh installs it)";
    QProcess process;
    process.start(tool, {path, sql});
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}
