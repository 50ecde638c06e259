#pragma once

#include "shell/clsregistry.h"
#include "shell/settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A settings store and a program folder of the test's own; messages cleared.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The stored value as clsRegistry reads it.
    QVariant stored(const QString& name);
    void store(const QString& name, const QVariant& value);
    QByteArray storeBytes() const;
    QString storeFile() const;

    QTemporaryDir settingsDir;
    QTemporaryDir programDir;

private:
    int savedLanguage_ = 1;
};
