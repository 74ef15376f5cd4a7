#pragma once

// The reporting program on a maker's database and a product database of its own, on either
// back-end, in an installation folder of the test's own (<root>/Reports for the program).

#include "productinfo/tests/MakerTestDatabase.h"
#include "reporting/ReportingMain.h"
#include "testing/DbFixture.h"
#include "testing/PromptRecorder.h"

#include <QDir>
#include <QTemporaryDir>

namespace Corbalt::Testing {

// Opens the test's databases wherever the company INI file would have put them; the product
// connection is the fixture's, which the program must not close.
class TestDatabaseOpener final : public Reporting::DatabaseOpener
{
public:
    TestDatabaseOpener(MakerTestDatabase &maker, Platform::Connection &product)
        : m_maker(maker)
        , m_product(product)
    {
    }
    void OpenMaker(CQZV &qzv, const Reporting::DataSources &sources) override
    {
        if (!failWith.isEmpty())
            throw CorbaltError(ObjectError(2099), QStringLiteral("Open Connection"), failWith);
        opened = sources;
        m_maker.Open(qzv);
    }
    void OpenProduct(CCorbalt &corbalt, const Reporting::DataSources &) override
    {
        ++productOpens;
        corbalt.SetActiveConnection(m_product);
    }
    void CloseProduct(CCorbalt &corbalt) override { corbalt.SetActiveConnection(Platform::Connection()); }

    QString failWith;
    Reporting::DataSources opened;
    int productOpens = 0;

private:
    MakerTestDatabase &m_maker;     // not owned
    Platform::Connection &m_product; // not owned
};

class ReportingTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        maker = std::make_unique<MakerTestDatabase>(GetParam());
        opener = std::make_unique<TestDatabaseOpener>(*maker, db());
        QDir(root.path()).mkpath(QStringLiteral("Reports"));
    }
    void TearDown() override
    {
        program.reset();
        opener.reset();
        maker.reset();
        BackendTest::TearDown();
    }

    // A program of the installation; a new one for each call.
    Reporting::ReportingProgram &Program(const QString &login = QStringLiteral("jdoe"))
    {
        program = std::make_unique<Reporting::ReportingProgram>(root.filePath(QStringLiteral("Reports")), opener.get());
        program->SetLoginNameSource([login] { return login; });
        program->SetDocumentOpener([this](const QString &file) { opened << file; });
        return *program;
    }

    QTemporaryDir root;
    PromptRecorder prompts;
    std::unique_ptr<MakerTestDatabase> maker;
    std::unique_ptr<TestDatabaseOpener> opener;
    std::unique_ptr<Reporting::ReportingProgram> program;
    QStringList opened;
};

} // namespace Corbalt::Testing
