// Build tool: turns the schema into the installed empty catalogue file.
#include <QFile>
#include <cstdio>
#include <sqlite3.h>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: makecatalogue SCHEMA.sql OUTPUT.qvl\n");
        return 2;
    }
    QFile schema(QString::fromLocal8Bit(argv[1]));
    if (!schema.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QByteArray sql = schema.readAll();
    const QString out = QString::fromLocal8Bit(argv[2]);
    // Removes any earlier output first, because sqlite3_open would otherwise open the existing
    // file and run the schema over its tables.
    QFile::remove(out);
    sqlite3* handle = nullptr;
    if (sqlite3_open(argv[2], &handle) != SQLITE_OK) {
        std::fprintf(stderr, "cannot create %s\n", argv[2]);
        return 1;
    }
    char* error = nullptr;
    // The whole schema runs as one script, and the first failing statement stops it with its
    // message in error.
    if (sqlite3_exec(handle, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", error);
        sqlite3_free(error);
        sqlite3_close(handle);
        // Deletes the half-built file so that a failed schema leaves no output for the build to
        // install.
        QFile::remove(out);
        return 1;
    }
    sqlite3_close(handle);
    return 0;
}
