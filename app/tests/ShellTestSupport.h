#pragma once

// What the application tests share: a navigation that records, an opener that hands the
// application databases of the test, and the program folder of a test installation.

#include "app/shell/Application.h"
#include "productinfo/tests/MakerTestDatabase.h"
#include "testing/DbFixture.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace Corbalt::Testing {

class RecordingNavigation final : public ScreenKit::Navigation
{
public:
    void ShowLogin() override { calls << QStringLiteral("Login"); }
    void ShowMainMenu() override { calls << QStringLiteral("MainMenu"); }
    void ShowTimeZoneSetup() override { calls << QStringLiteral("TimeZone"); }
    void StartUpFailed(const CorbaltError &e) override { calls << QStringLiteral("Failed: ") + e.Description(); }
    void ShowPackingNotice(const QString &text) override { calls << text; }
    void SetBusy(bool) override {}

    QStringList calls;
};

// Opens the test's maker's database and a session of its own on the test's product database,
// whatever the company INI file named, and remembers what start-up asked for.
class TestOpener final : public Shell::DatabaseOpener
{
public:
    TestOpener(MakerTestDatabase &maker, std::function<Platform::Connection()> product)
        : m_maker(maker)
        , m_product(std::move(product))
    {
    }
    void BeginOpenProduct(CCorbalt &, const QString &dataSource, const QString &, bool clientServer) override
    {
        begun = {dataSource, clientServer};
        order << QStringLiteral("begin product");
    }
    void OpenMaker(CQZV &qzv, const QString &dataSource, const QString &, bool clientServer) override
    {
        maker = {dataSource, clientServer};
        order << QStringLiteral("maker");
        m_maker.Open(qzv);
    }
    void OpenProduct(CCorbalt &corbalt, const QString &dataSource, const QString &, bool clientServer) override
    {
        product = {dataSource, clientServer};
        order << QStringLiteral("product");
        if (failure)
            throw *failure;
        connection = m_product();
        corbalt.SetActiveConnection(connection);
    }

    struct Asked
    {
        QString dataSource;
        bool clientServer = false;
    };
    Asked begun;
    Asked maker;
    Asked product;
    QStringList order; // of the calls
    Platform::Connection connection;
    std::optional<CorbaltError> failure;

private:
    MakerTestDatabase &m_maker;
    std::function<Platform::Connection()> m_product;
};

inline void WriteText(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

} // namespace Corbalt::Testing
