// The fuzz target's seeds, and anything it found, run with every test run.
#include "tests/fuzz/cddb_parsers.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(FuzzCorpus, EverySeedPasses)
{
    const QDir corpus(QStringLiteral(CDDB_CORPUS_DIR));
    const QStringList seeds = corpus.entryList(QDir::Files);
    EXPECT_GE(seeds.size(), 5);
    for (const QString& name : seeds) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(FuzzCddbParsers(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())))
            << qPrintable(name);
    }
}
