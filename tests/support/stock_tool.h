#pragma once

#include <QString>

// Runs the stock sqlite3 tool on the file, a process of its own that opens the file, runs `sql`
// and closes it; its output, trimmed. A failure fails the test.
QString StockTool(const QString& path, const QString& sql);
