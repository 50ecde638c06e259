#pragma once

#include "platform/cddb/buildsettings.h"
#include "platform/cddb/cddbcontrol.h"
#include "platform/cddb/cddberror.h"
#include "platform/cddb/dialogrunner.h"
#include "tests/cddb/fakecddbserver.h"
#include "tests/support/message_recorder.h"

#include <QDialog>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// A component talking to a fake server on 127.0.0.1, with the user "jan@example.nl" registered
// and the component's dialogs answered by `runDialog` (cancelled when it is not set).
class CddbTestCase : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("SONGVAULT_CDDB_URL", server.url().toUtf8());
        user.EmailAddress = QStringLiteral("jan@example.nl");
        cddb::InstallUserInfoStore({[this] { return user; }, [this](const cddb::UserInfo& u) { user = u; }});
        cddb::InstallDialogRunner([this](QDialog& dialog) {
            ++dialogsShown;
            return runDialog ? runDialog(dialog) : int(QDialog::Rejected);
        });
        control = std::make_unique<cddb::CDDBControl>();
        cddb::LookupOptions options = control->GetOptions();
        options.ServerTimeoutMs = 5000;
        control->SetOptions(options);
        Messages().shown.clear();
        Messages().answers.clear();
    }
    void TearDown() override
    {
        control.reset();
        cddb::InstallDialogRunner({});
        cddb::InstallUserInfoStore({});
        qunsetenv("SONGVAULT_CDDB_URL");
    }
    // The error number a call raises, 0 when it raises none.
    static int ErrorOf(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const cddb::CddbError& e) {
            return e.number();
        }
        return 0;
    }

    FakeCddbServer server;
    cddb::UserInfo user;
    std::unique_ptr<cddb::CDDBControl> control;
    std::function<int(QDialog&)> runDialog;
    int dialogsShown = 0;
};

// The read answer of Björk's Homogenic (4 tracks, disc id 1f02e004), in UTF-8.
QByteArray HomogenicEntry();
