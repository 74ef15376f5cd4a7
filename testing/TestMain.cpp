#include "testing/StatementChecks.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#ifdef CORBALT_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

// Qt loads the SQL drivers and platform plugins for an application object, so every test
// program has one.
int main(int argc, char **argv)
{
    // Tests never open windows on a real display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings the tests write go to a folder of their own, never the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    TestApplication app(argc, argv);
    TestApplication::setOrganizationName(QStringLiteral("QZV Systems Test"));
    TestApplication::setApplicationName(QStringLiteral("Corbalt Test"));
    ::testing::InitGoogleTest(&argc, argv);
    // A statement the data layer cannot vouch for fails the test that runs it.
    Corbalt::Testing::InstallStatementChecks([](const QString &finding) { ADD_FAILURE() << finding.toStdString(); });
    const int status = RUN_ALL_TESTS();
    // ctest runs a group of cases per process: a group whose every case skipped (the PostgreSQL
    // half without a cluster) is shown as skipped, not as passed.
    const ::testing::UnitTest &run = *::testing::UnitTest::GetInstance();
    if (status == 0 && run.test_to_run_count() > 0 && run.skipped_test_count() == run.test_to_run_count())
        return 77;
    return status;
}
