#pragma once

#include "platform/db/connection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// A temporary program folder holding a copy of the installed empty catalogue, opened as the
// program's DbConnection; the recorded messages and scripted answers are cleared.
class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    db::Connection& conn();
    QString folder() const { return dir_.path(); }
    // Runs SQL statements separated by ';' (fixtures).
    void exec(const QString& statements);
    qint64 count(const QString& table);

private:
    QTemporaryDir dir_;
};

// Copies the installed empty catalogue to `path`.
bool CopyEmptyCatalogue(const QString& path);
