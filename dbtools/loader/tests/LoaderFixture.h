#pragma once

// A loader at work on a maker's database and a product database of its own, on either back-end,
// with its folder (Install.ini, scripts, Fail.txt) in a temporary installation folder.

#include "dbtools/backup/tests/MaintainedBook.h"
#include "dbtools/loader/CLoader.h"
#include "platform/recordset/Command.h"
#include "productinfo/tests/MakerTestDatabase.h"
#include "testing/PromptRecorder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace Corbalt::Testing {

class RecordingView final : public Loader::StepView
{
public:
    void ShowStepMessage(const QString &message) override { messages << message; }
    void HideWindow() override { ++hides; }
    void ShowWindow() override {}
    void CloseWindow() override { ++closes; }

    QStringList messages;
    int hides = 0;
    int closes = 0;
};

class LoaderTest : public ::testing::TestWithParam<Platform::Backend>
{
protected:
    void SetUp() override
    {
        if (GetParam() == Platform::Backend::PostgreSQL)
            CORBALT_REQUIRE_POSTGRES();
        maker = std::make_unique<MakerTestDatabase>(GetParam());
        maker->Exec(QStringLiteral("UPDATE Product SET WebSite = ? WHERE ProductCode = ?"),
                    {QStringLiteral("www.example.com"), QStringLiteral("XQB")});
        qzv = std::make_unique<CQZV>(root.path());
        maker->Open(*qzv);
        qzv->Product()->SetCode(QStringLiteral("XQB"));
        book = std::make_unique<MaintainedBook>(GetParam());
        folder = root.filePath(QStringLiteral("Corbalt"));
        QDir().mkpath(folder);
    }
    void TearDown() override
    {
        m_loader.reset();
        book.reset();
        qzv.reset();
        maker.reset();
    }

    // A loader of the command line's run; a new one for each call.
    Loader::CLoader &loader(const QString &commandLine = QStringLiteral("/MODIFY DATABASE /DB CONN=CORBALT"))
    {
        Loader::LoaderSwitches switches = Loader::ReadSwitches(commandLine);
        Loader::ParseDbConnSwitch(switches);
        m_loader = std::make_unique<Loader::CLoader>(folder, switches, *qzv, *book->link, *book->service, view);
        return *m_loader;
    }

    // A file of the loader's folder (a name may have a folder before it).
    void Write(const QString &name, const QByteArray &text) const
    {
        const QString path = QDir(folder).filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    QByteArray Read(const QString &name) const
    {
        QFile file(QDir(folder).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }

    Platform::Connection product() const { return book->link->Connection(); }
    void Exec(const Platform::Connection &on, const QString &sql) const { Platform::Command(on).Execute(sql); }
    QVariant Scalar(const Platform::Connection &on, const QString &sql) const
    {
        return Platform::Command(on).ExecuteScalar(sql);
    }

    QTemporaryDir root;
    QString folder; // <root>/Corbalt, the loader's own
    PromptRecorder prompts;
    RecordingView view;
    std::unique_ptr<MakerTestDatabase> maker;
    std::unique_ptr<CQZV> qzv;
    std::unique_ptr<MaintainedBook> book;

private:
    std::unique_ptr<Loader::CLoader> m_loader;
};

} // namespace Corbalt::Testing
