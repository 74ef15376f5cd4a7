#include "business/datacore/CDataObject.h"
#include "business/datacore/ListBox.h"
#include "testing/ListBoxRecorder.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"

using namespace Corbalt;

namespace {

// The least data class there can be: the sports table with the common rules only.
class TestSport : public CDataObject
{
public:
    TestSport()
        : CDataObject(QStringLiteral("Sport"))
    {
    }
    bool Get(qint32 id)
    {
        return OpenRows(id, QStringLiteral("SELECT * FROM Sport WHERE SportID = ?"), QVariantList{id}, true);
    }
    bool Save() { return SaveRow(QStringLiteral("Save Sport")); }
    bool Delete(qint32 id)
    {
        return DeleteRows({{QStringLiteral("DELETE FROM Team WHERE SportID = ?"), QVariantList{id}},
                           {QStringLiteral("DELETE FROM Sport WHERE SportID = ?"), QVariantList{id}}},
                          QStringLiteral("Delete Sport"));
    }

protected:
    QString SkipList() const override { return QStringLiteral("*SportID*"); }
    void Reload(qint32 id) override { Get(id); }
};

// A class whose own rule asks the database, which refuses the question.
class TestSportWithFailingRule : public TestSport
{
protected:
    void ValidateColumn(const Platform::Field &column) override
    {
        if (column.Name() == QLatin1String("Sport"))
            Platform::Command(ActiveConnection())
                .ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM NoSuchTable"), {}, QStringLiteral("Sport Exists"));
    }
};

class DataObjectTest : public Testing::BackendTest
{
protected:
    void record(TestSport &sport)
    {
        QObject::connect(&sport, &CDataEvents::BeforeRecordAdd, [this](short &) { events << "BeforeRecordAdd"; });
        QObject::connect(&sport, &CDataEvents::BeforeRecordSave, [this](short &cancel) {
            events << "BeforeRecordSave";
            cancel = cancelSave;
        });
        QObject::connect(&sport, &CDataEvents::RecordSaveComplete, [this] { events << "RecordSaveComplete"; });
        QObject::connect(&sport, &CDataEvents::RecordAddComplete, [this] { events << "RecordAddComplete"; });
        QObject::connect(&sport, &CDataEvents::RecordInvalid, [this](QStringList &errors) {
            events << "RecordInvalid";
            invalid = errors;
        });
        QObject::connect(&sport, &CDataEvents::BeforeRecordDelete, [this](short &) { events << "BeforeRecordDelete"; });
        QObject::connect(&sport, &CDataEvents::RecordDeleteComplete, [this] { events << "RecordDeleteComplete"; });
    }
    int sportCount()
    {
        return Platform::Command(db()).ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Sport")).toInt();
    }

    QStringList events;
    QStringList invalid;
    short cancelSave = 0;
};

} // namespace

TEST_P(DataObjectTest, SavingANewRowRaisesSaveThenAddAndRereadsTheRow)
{
    TestSport sport;
    sport.SetActiveConnection(db());
    record(sport);
    ASSERT_TRUE(sport.Get(-1));
    EXPECT_EQ(sport.rstData().Value(QStringLiteral("Active")).toInt(), 1);
    sport.rstData().SetValue(QStringLiteral("Sport"), QStringLiteral("Curling"));
    ASSERT_TRUE(sport.Save());
    EXPECT_EQ(events, (QStringList{"BeforeRecordAdd", "BeforeRecordSave", "RecordSaveComplete", "RecordAddComplete"}));
    const qint32 id = sport.rstData().Value(QStringLiteral("SportID")).toInt();
    EXPECT_GT(id, 0);
    EXPECT_EQ(sport.rstData().Value(QStringLiteral("Sport")).toString(), QStringLiteral("Curling"));
    EXPECT_FALSE(sport.DataChanged());

    events.clear();
    sport.rstData().SetValue(QStringLiteral("Sport"), QStringLiteral("Curling Men"));
    EXPECT_TRUE(sport.DataChanged());
    ASSERT_TRUE(sport.Save());
    EXPECT_EQ(events, (QStringList{"BeforeRecordSave", "RecordSaveComplete"}));
}

TEST_P(DataObjectTest, AHandlerThatCancelsStopsTheSave)
{
    const int before = sportCount();
    TestSport sport;
    sport.SetActiveConnection(db());
    record(sport);
    cancelSave = 1;
    ASSERT_TRUE(sport.Get(-1));
    sport.rstData().SetValue(QStringLiteral("Sport"), QStringLiteral("Darts"));
    EXPECT_FALSE(sport.Save());
    EXPECT_FALSE(events.contains(QStringLiteral("RecordSaveComplete")));
    EXPECT_EQ(sportCount(), before);
}

TEST_P(DataObjectTest, ABlankRequiredColumnIsReportedByItsCaption)
{
    TestSport sport;
    sport.SetActiveConnection(db());
    record(sport);
    ASSERT_TRUE(sport.Get(-1));
    sport.rstData().SetValue(QStringLiteral("Sport"), QStringLiteral("   "));
    const int before = sportCount();
    EXPECT_FALSE(sport.Save());
    EXPECT_EQ(sport.Errors(), QStringList{QStringLiteral("Sport is required")});
    EXPECT_EQ(invalid, sport.Errors());
    EXPECT_EQ(sportCount(), before);
    // The failed save keeps the pending row; a corrected one goes through.
    sport.rstData().SetValue(QStringLiteral("Sport"), QStringLiteral("Bowls"));
    EXPECT_TRUE(sport.Save());
    EXPECT_EQ(sportCount(), before + 1);
}

TEST_P(DataObjectTest, AFailingRuleIsAFailureOfTheSave)
{
    TestSportWithFailingRule sport;
    sport.SetActiveConnection(db());
    ASSERT_TRUE(sport.Get(-1));
    sport.rstData().SetValue(QStringLiteral("Sport"), QStringLiteral("Curling"));
    const int before = sportCount();
    try {
        sport.Save();
        ADD_FAILURE() << "the save went through";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Source(), QStringLiteral("Save Sport"));
        EXPECT_EQ(e.Number(), Platform::kDatabaseFailure);
        EXPECT_TRUE(e.Description().contains(QStringLiteral("nosuchtable"), Qt::CaseInsensitive)) << e.what();
    }
    EXPECT_EQ(sportCount(), before);
    EXPECT_EQ(sport.rstData().EditMode(), Platform::kEditAdd); // the row stays for another try
}

TEST_P(DataObjectTest, GetOfOneRowTrimsItsTextsSoTheyCompareCleanly)
{
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Sport SET Sport = ? WHERE SportID = 1"),
                                    QVariantList{QStringLiteral("NFL Football   ")});
    TestSport sport;
    sport.SetActiveConnection(db());
    ASSERT_TRUE(sport.Get(1));
    EXPECT_EQ(sport.rstData().Value(QStringLiteral("Sport")).toString(), QStringLiteral("NFL Football"));
    EXPECT_FALSE(sport.DataChanged());
}

TEST_P(DataObjectTest, DeleteRemovesDependantsAndRowInOneTransaction)
{
    auto command = Platform::Command(db());
    command.Execute(QStringLiteral("INSERT INTO Team (Team, SportID) VALUES ('Bears', 1)"));
    TestSport sport;
    sport.SetActiveConnection(db());
    record(sport);
    ASSERT_TRUE(sport.Delete(1));
    EXPECT_EQ(events, (QStringList{"BeforeRecordDelete", "RecordDeleteComplete"}));
    EXPECT_EQ(command.ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Sport WHERE SportID = 1")).toInt(), 0);
    EXPECT_EQ(command.ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Team WHERE SportID = 1")).toInt(), 0);
}

CORBALT_INSTANTIATE_BACKENDS(DataObjectTest);

namespace {
class FillBoxTest : public Testing::BackendTest
{
};
} // namespace

TEST_P(FillBoxTest, ItemsInRowOrderWithTheirKeys)
{
    Testing::ListBoxRecorder box;
    box.AddItem(QStringLiteral("stale"));
    Platform::Recordset rst;
    rst.Open(QStringLiteral("SELECT SportID, Sport FROM Sport WHERE SportID IN (1, 3) ORDER BY SportID DESC"), db());
    FillBox(&box, rst);
    EXPECT_EQ(box.items, (QStringList{QStringLiteral("NBA Basketball"), QStringLiteral("NFL Football")}));
    EXPECT_EQ(box.data, (QList<qint32>{3, 1}));

    Platform::Recordset none;
    none.Open(QStringLiteral("SELECT SportID, Sport FROM Sport WHERE SportID = -1"), db());
    FillBox(&box, none);
    EXPECT_TRUE(box.items.isEmpty());
    EXPECT_EQ(box.clears, 2);
}

CORBALT_INSTANTIATE_BACKENDS(FillBoxTest);
