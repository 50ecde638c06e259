/*
 * Reruns this test program with a gtest filter that selects only the current test. The child is
 * marked by an environment variable holding the test's full name, so it can recognise itself and
 * run the test body. The parent then judges the run from the child's exit code and gtest's
 * summary.
 */
#include "tests/support/preloaded_child.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

bool RanInPreloadedChild(const char* library)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QString::fromLatin1(test->test_suite_name()) + u'.' + QString::fromLatin1(test->name());
    // The variable matches only in a process this function started, so returning false here keeps
    // the child from starting another child.
    if (qEnvironmentVariable("SONGVAULT_PRELOADED_TEST") == name)
        return false;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SONGVAULT_PRELOADED_TEST"), name);
    env.insert(QStringLiteral("LD_PRELOAD"), QFile::decodeName(library));
    // A sanitizer's runtime need not come first where a library is preloaded.
    env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
    QProcess child;
    child.setProcessEnvironment(env);
    // The link /proc/self/exe resolves to this executable, and a filter such as "Suite.Name"
    // selects exactly this one test.
    child.start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")), {QStringLiteral("--gtest_filter=") + name});
    EXPECT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput() + child.readAllStandardError());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // gtest also exits with 0 when the filter matches nothing, so the "1 test" line is what proves
    // the test really ran.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    return true;
}
