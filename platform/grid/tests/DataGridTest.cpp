/*
 * Tests DataGrid over a real database: editing, layout, selection, sorting and finding, as a user
 * or a screen would drive them. SetUp fills the Player table with three known rows and binds the
 * grid to a recordset on them. Edits mostly go through the view's own editors, then the recordset
 * and so to the database, where stored reads the result by a separate query. The recordset the
 * test holds and the one behind the grid must act as one, since many checks change one and look at
 * the other.
 */
#include "platform/grid/DataGrid.h"

#include "platform/recordset/Command.h"
#include "platform/recordset/Recordset.h"

#include "common/Currency.h"
#include "common/Variant.h"
#include "testing/DbFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTest>

#include <optional>

// GoogleTest finds a printer by the namespace of the argument's type. QString is global, so this
// must be too, and it makes a failed comparison show readable text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace Corbalt::Platform {
namespace {

// The columns of the players' grid.
constexpr int kPlayerID = 0;
// These numbers follow the order of the SELECT list in SetUp; change both together.
constexpr int kAlias = 1;
constexpr int kActive = 2;
constexpr int kCredit = 3;
constexpr int kVig = 4;

// Three players in a grid ordered by alias (Adams, Baker, Carter); Baker is inactive.
class DataGridTest : public Testing::BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // A skip or a fatal failure in the base class only ends the base's own SetUp, so it has to
        // be asked for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The tests address rows by number, so no other player may be in the table.
        Command(db()).Execute(QStringLiteral("DELETE FROM Player"));
        struct Player
        {
            const char *alias;
            int active;
            double credit;
        };
        for (const Player &p : {Player{"Adams", 1, 500}, Player{"Baker", 0, 250}, Player{"Carter", 1, 1000}}) {
            const QString alias = QString::fromLatin1(p.alias);
            // The database assigns the keys; RETURNING gives each one back to be remembered under
            // the player's first alias.
            ids[alias] = Command(db())
                             .ExecuteScalar(QStringLiteral("INSERT INTO Player (Alias, Active, CreditLimit, StraightVig) "
                                                           "VALUES (?, ?, ?, ?) RETURNING PlayerID"),
                                            QVariantList{alias, p.active, QVariant::fromValue(Currency::FromDouble(p.credit)), QStringLiteral("-110")})
                             .toInt();
        }
        // The order makes Adams row 0, Baker row 1 and Carter row 2, which the tests rely on.
        rst.Open(QStringLiteral("SELECT PlayerID, Alias, Active, CreditLimit, StraightVig FROM Player ORDER BY Alias"),
                 db());
        // Mouse clicks and the checks on geometry need a grid that has a size and is shown.
        grid.resize(600, 300);
        grid.SetRecordset(rst);
        grid.show();
    }

    // The column as the database holds it now; Empty when the row is gone.
    QVariant stored(const QString &column, const QString &alias)
    {
        // A column name cannot be bound as a parameter, so it is put into the text; the callers
        // pass fixed names. The row is found by key, so "Adams" means the player inserted under
        // that alias even after a rename.
        return Command(db()).ExecuteScalar(QStringLiteral("SELECT %1 FROM Player WHERE PlayerID = ?").arg(column),
                                           QVariantList{ids.value(alias)});
    }

    // This is the display text, after any lookup or format; stored gives the value itself.
    QString cell(int row, int column) const { return grid.model()->index(row, column).data().toString(); }

    QStringList aliases() const
    {
        QStringList texts;
        for (int r = 0; r < grid.RowCount(); ++r)
            texts << cell(r, kAlias);
        return texts;
    }

    // The editor the view opens on a cell, as a double click would.
    template<typename Editor>
    Editor *openEditor(int row, int column)
    {
        const QModelIndex index = grid.model()->index(row, column);
        // Making the cell current first brings the recordset's cursor to its row, as a user's move
        // would.
        grid.view()->setCurrentIndex(index);
        grid.view()->edit(index);
        // Null when the view opened no editor, or one of another type than the test expects.
        return qobject_cast<Editor *>(grid.view()->indexWidget(index));
    }

    // Enter ends an edit; the view writes the value once the editor has seen the key.
    static void pressEnter(QWidget *editor)
    {
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate queues the commit when it sees the key. Without this the test would read
        // the database before the write.
        QCoreApplication::processEvents();
    }

    // Types into a cell's text box as a user would, and presses Enter.
    void type(int row, int column, const QString &text)
    {
        auto *editor = openEditor<QLineEdit>(row, column);
        // A fatal failure in a helper leaves only the helper; the calling test goes on to its own
        // checks.
        ASSERT_NE(editor, nullptr);
        // The box opens with the cell's present text, and the typed keys would otherwise be added
        // to it.
        editor->clear();
        QTest::keyClicks(editor, text);
        pressEnter(editor);
    }

    QHash<QString, int> ids;
    Recordset rst;
    DataGrid grid;
};

TEST_P(DataGridTest, TypedAmountsAreStoredExactly)
{
    struct Case
    {
        const char *typed;
        std::optional<qint64> raw; // ten-thousandths; none: Null
    };
    // Raw is the amount times 10,000: 1,234.50 gives 12345000, and (12.00), negative by its
    // parentheses, gives -120000. The blank text becomes Null because the column is not a text
    // column.
    const Case cases[] = {
        {"1,234.50", 12345000},
        {"$2,000", 20000000},
        {"(12.00)", -120000},
        {"0.00015", 2}, // to the ten-thousandth, half to even
        {"", std::nullopt},
    };
    grid.SetEditable(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // The cases follow each other in the same cell, so each must differ from the one before;
        // an unchanged value would not be written at all.
        type(0, kCredit, QString::fromLatin1(c.typed));
        const QVariant amount = stored(QStringLiteral("CreditLimit"), QStringLiteral("Adams"));
        if (c.raw) {
            ASSERT_FALSE(Variant::IsNull(amount));
            EXPECT_EQ(amount.value<Currency>().Raw(), *c.raw);
            EXPECT_EQ(cell(0, kCredit), Currency::FromRaw(*c.raw).ToString());
        } else {
            EXPECT_TRUE(Variant::IsNull(amount));
            EXPECT_EQ(cell(0, kCredit), QString());
        }
        // Nothing may be left pending after the write, and the cursor must still be on the first
        // row.
        EXPECT_EQ(rst.EditMode(), kEditNone);
        EXPECT_EQ(rst.AbsolutePosition(), 1);
    }
}

TEST_P(DataGridTest, ARefusedValueKeepsTheCellAndGivesTheLayersMessage)
{
    struct Case
    {
        const char *name;
        int column;
        QString typed;
        quint32 number;
        QString message;
        bool goneFirst; // another user deleted the row meanwhile
    };
    // One character more than the 50 the column takes.
    const QString longAlias(51, QLatin1Char('x'));
    // The case that deletes Baker has to be the last, since the ones before it edit the same row.
    const Case cases[] = {
        {"not money", kCredit, QStringLiteral("12 dollars"), kValueNotAccepted,
         QStringLiteral("The value \"12 dollars\" cannot be stored in the money column \"CreditLimit\"."), false},
        {"too long", kAlias, longAlias, kValueNotAccepted,
         QStringLiteral("The value \"%1\" cannot be stored in the text (at most 50 characters) column \"Alias\".")
             .arg(longAlias),
         false},
        {"row gone", kAlias, QStringLiteral("Bates"), kRowNotFound,
         QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was last "
                        "read."),
         true},
    };
    grid.SetEditable(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The row is deleted by a separate command, so the recordset still holds it and learns of
        // the loss only when Update looks for it.
        if (c.goneFirst)
            Command(db()).Execute(QStringLiteral("DELETE FROM Player WHERE PlayerID = ?"),
                                  QVariantList{ids.value(QStringLiteral("Baker"))});
        const QString before = cell(1, c.column);
        // Made anew for each case, so a count of 1 means this edit alone was refused, and only
        // once.
        QSignalSpy refused(&grid, &DataGrid::EditRefused);
        type(1, c.column, c.typed);
        ASSERT_EQ(refused.size(), 1);
        EXPECT_EQ(refused.at(0).at(0).toInt(), 1);
        EXPECT_EQ(refused.at(0).at(1).toInt(), c.column);
        EXPECT_EQ(refused.at(0).at(2).toUInt(), c.number);
        EXPECT_EQ(refused.at(0).at(3).toString(), c.message);
        // Even with the row gone from the database, the cell goes on showing what the recordset
        // had read.
        EXPECT_EQ(cell(1, c.column), before);
        EXPECT_EQ(rst.EditMode(), kEditNone) << "nothing is left pending";
    }
    // ExecuteScalar answers an empty variant when the query finds no row.
    EXPECT_EQ(stored(QStringLiteral("CreditLimit"), QStringLiteral("Baker")), QVariant()) << "the row is gone";
    EXPECT_EQ(stored(QStringLiteral("Alias"), QStringLiteral("Adams")), QVariant(QStringLiteral("Adams")));
}

TEST_P(DataGridTest, ReadOnlyGridsAndColumnsTakeNoEdits)
{
    QAbstractItemModel *model = grid.model();
    const QModelIndex alias = model->index(0, kAlias);
    EXPECT_FALSE(model->flags(alias) & Qt::ItemIsEditable) << "a grid is read-only until made editable";
    // Calling setData goes past the view, which would heed the flags; the model must refuse by
    // itself.
    EXPECT_FALSE(model->setData(alias, QStringLiteral("Abel")));

    grid.SetEditable(true);
    // Designated initializers must keep the order in which GridColumn declares its members.
    grid.SetLayout({.columns = {{.field = QStringLiteral("Alias"), .readOnly = true},
                                {.field = QStringLiteral("Active"), .readOnly = true, .editor = GridEditor::Check}}});
    QSignalSpy refused(&grid, &DataGrid::EditRefused);
    EXPECT_FALSE(model->flags(alias) & Qt::ItemIsEditable);
    // The index taken at the start still serves here, because a new layout does not reset the
    // model.
    EXPECT_FALSE(model->setData(alias, QStringLiteral("Abel")));
    EXPECT_FALSE(model->flags(model->index(0, kActive)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model->setData(model->index(0, kActive), Qt::Unchecked, Qt::CheckStateRole));
    // A column the layout does not name keeps the grid's own setting and stays editable.
    EXPECT_TRUE(model->flags(model->index(0, kCredit)) & Qt::ItemIsEditable);
    // A column closed to edits is turned down before anything is written, so no refusal is
    // signalled; that is kept for values the recordset or database rejects.
    EXPECT_EQ(refused.size(), 0);
    EXPECT_EQ(stored(QStringLiteral("Alias"), QStringLiteral("Adams")), QVariant(QStringLiteral("Adams")));
    EXPECT_EQ(stored(QStringLiteral("Active"), QStringLiteral("Adams")).toInt(), 1);
}

TEST_P(DataGridTest, ListAndCheckColumns)
{
    grid.SetEditable(true);
    grid.SetLayout({.columns = {{.field = QStringLiteral("StraightVig"),
                                 .editor = GridEditor::List,
                                 .items = {QStringLiteral("-110"), QStringLiteral("-105"), QStringLiteral("-120")}},
                                {.field = QStringLiteral("Active"), .editor = GridEditor::Check}}});

    auto *combo = openEditor<QComboBox>(2, kVig);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentText(), QStringLiteral("-110")) << "the cell's value is chosen";
    // Entry 1 of the list is "-105".
    combo->setCurrentIndex(1);
    pressEnter(combo);
    EXPECT_EQ(stored(QStringLiteral("StraightVig"), QStringLiteral("Carter")), QVariant(QStringLiteral("-105")));

    QAbstractItemModel *model = grid.model();
    // Adams is stored as 1 and Baker as 0.
    EXPECT_EQ(model->index(0, kActive).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model->index(1, kActive).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(cell(0, kActive), QString()) << "a check box shows no text";
    EXPECT_TRUE(model->flags(model->index(1, kActive)) & Qt::ItemIsUserCheckable);
    // Baker's box shows off, so on is a real change and is written. Had the box shown on already,
    // the call would have answered true without writing.
    EXPECT_TRUE(model->setData(model->index(1, kActive), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(model->setData(model->index(0, kActive), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(stored(QStringLiteral("Active"), QStringLiteral("Baker")).toInt(), 1);
    EXPECT_EQ(stored(QStringLiteral("Active"), QStringLiteral("Adams")).toInt(), 0);
    // The state is read again without a Refresh, since the model keeps no copy of the value.
    EXPECT_EQ(model->index(1, kActive).data(Qt::CheckStateRole).toInt(), Qt::Checked);
}

// A payment's player is held as its key and shown by alias.
TEST_P(DataGridTest, LookupListColumnShowsTextsAndStoresValues)
{
    Command(db()).Execute(QStringLiteral("INSERT INTO PaymentHistory (PlayerID, PaymentAmt) VALUES (?, ?)"),
                          QVariantList{ids.value(QStringLiteral("Adams")), QVariant::fromValue(Currency::FromDouble(100))});
    Recordset payments;
    payments.Open(QStringLiteral("SELECT PaymentHistoryID, PlayerID, PaymentAmt FROM PaymentHistory"), db());
    DataGrid paymentGrid;
    paymentGrid.resize(400, 200);
    paymentGrid.SetRecordset(payments);
    paymentGrid.SetEditable(true);
    GridColumn player{.field = QStringLiteral("PlayerID"), .editor = GridEditor::LookupList};
    // The order of the pairs is the order in the combo box, so entry 2, chosen further down, is
    // Carter.
    for (const QString alias : {QStringLiteral("Adams"), QStringLiteral("Baker"), QStringLiteral("Carter")})
        player.lookup.append({ids.value(alias), alias});
    paymentGrid.SetLayout({.columns = {player}});
    paymentGrid.show();

    // In this query PlayerID is column 1, not 0 as in the players' grid.
    const QModelIndex index = paymentGrid.model()->index(0, 1);
    EXPECT_EQ(index.data().toString(), QStringLiteral("Adams"));
    paymentGrid.view()->setCurrentIndex(index);
    paymentGrid.view()->edit(index);
    auto *combo = qobject_cast<QComboBox *>(paymentGrid.view()->indexWidget(index));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Adams"));
    combo->setCurrentIndex(2);
    pressEnter(combo);
    // The same index still serves after the edit: a write announces changed data and does not
    // reset the model.
    EXPECT_EQ(index.data().toString(), QStringLiteral("Carter"));
    // The column must hold Carter's key, not the text chosen. A query without a condition will do,
    // as one payment was inserted.
    EXPECT_EQ(Command(db()).ExecuteScalar(QStringLiteral("SELECT PlayerID FROM PaymentHistory")).toInt(),
              ids.value(QStringLiteral("Carter")));
}

// The model reads the recordset's rows as its filter and sort give them; an edit reaches the
// row shown, whatever its place in the recordset.
TEST_P(DataGridTest, SortAndFilterShowAndEditTheRecordsetsRows)
{
    grid.SetEditable(true);
    rst.SetSort(QStringLiteral("Alias DESC"));
    // The row count and the view's state are those of the last Refresh, so each change of sort or
    // filter needs one.
    grid.Refresh();
    EXPECT_EQ(aliases(), (QStringList{QStringLiteral("Carter"), QStringLiteral("Baker"), QStringLiteral("Adams")}));
    rst.SetFilter(QStringLiteral("Active = 1"));
    grid.Refresh();
    EXPECT_EQ(aliases(), (QStringList{QStringLiteral("Carter"), QStringLiteral("Adams")}));

    // Row 1 is now Adams, who stood in row 0 before the sort and filter. A write by the old row
    // number would have changed Baker.
    type(1, kCredit, QStringLiteral("750"));
    EXPECT_EQ(stored(QStringLiteral("CreditLimit"), QStringLiteral("Adams")).value<Currency>().Raw(), 7500000);
    EXPECT_EQ(rst.Value(QStringLiteral("Alias")), QVariant(QStringLiteral("Adams"))) << "the cursor is on the row edited";

    // Nothing is copied: a change the screen makes shows without a Refresh.
    rst.SetValue(QStringLiteral("Alias"), QStringLiteral("Adler"));
    // The new alias is only pending in the recordset, and the cell shows it already.
    EXPECT_EQ(cell(1, kAlias), QStringLiteral("Adler"));
    rst.CancelUpdate();
}

TEST_P(DataGridTest, RefreshKeepsTheCurrentRowByKey)
{
    struct Case
    {
        const char *name;
        const char *key;
        std::function<void(Recordset &, Connection &)> change;
        const char *current; // the alias current after the refresh
    };
    // Gives Carter, Baker, Adams, so the current row Adams moves from first to last.
    const auto sortDown = [](Recordset &rs, Connection &) { rs.SetSort(QStringLiteral("Alias DESC")); };
    // With the key, Adams is found again in his new place. Without one, the grid takes the row the
    // recordset stands on after the sort, Carter. When the filter removes Adams, the first row
    // left is Baker. In the last case the rows become Abbott, Baker, Carter, Young, and the key
    // finds the renamed Adams in row 3. The small letters in "playerid" show that case does not
    // matter.
    const Case cases[] = {
        {"sorted, by key", "PlayerID", sortDown, "Adams"},
        {"sorted, no key: the recordset's row", "", sortDown, "Carter"},
        {"the row filtered away", "PlayerID",
         [](Recordset &rs, Connection &) { rs.SetFilter(QStringLiteral("Alias <> 'Adams'")); }, "Baker"},
        {"read again after others' changes", "playerid", // last: it changes the players
         [](Recordset &rs, Connection &db) {
             Command(db).Execute(QStringLiteral("UPDATE Player SET Alias = ? WHERE Alias = ?"),
                                 QVariantList{QStringLiteral("Young"), QStringLiteral("Adams")});
             Command(db).Execute(QStringLiteral("INSERT INTO Player (Alias) VALUES (?)"),
                                 QVariantList{QStringLiteral("Abbott")});
             rs.Requery();
         },
         "Young"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new recordset on the same query keeps the sort or filter of one case out of the next.
        // It is assigned to rst as well, so the test watches the one the grid uses.
        Recordset fresh;
        fresh.Open(rst.Source(), db());
        rst = fresh;
        grid.SetRecordset(rst);
        grid.SetKeyColumn(QString::fromLatin1(c.key));
        // Bookmarks count from 1, so this is row 0.
        grid.SetBookmark(1); // Adams
        c.change(rst, db());
        grid.Refresh();
        const QString expected = QString::fromLatin1(c.current);
        EXPECT_EQ(cell(grid.view()->currentIndex().row(), kAlias), expected);
        EXPECT_EQ(rst.Value(QStringLiteral("Alias")), QVariant(expected)) << "the cursor follows";
    }
}

// Each box of the filter row stands over its column, right of the row numbers.
TEST_P(DataGridTest, FilterBoxesStandOverTheirColumns)
{
    // Lets the pending layout events run, so that the positions compared below are final.
    QApplication::processEvents();
    const QHeaderView *header = grid.view()->horizontalHeader();
    // If the row numbers took no width, boxes placed without that offset would pass as well.
    ASSERT_GT(grid.view()->verticalHeader()->width(), 0);
    for (int c = 0; c < grid.ColumnCount(); ++c) {
        SCOPED_TRACE(c);
        const QLineEdit *box = grid.findChild<QLineEdit *>(QStringLiteral("filter%1").arg(c));
        ASSERT_NE(box, nullptr);
        // The box and the header have different parents, so both positions are turned into the
        // grid's coordinates before they are compared.
        const int columnLeft = header->mapTo(&grid, QPoint(header->sectionViewportPosition(c), 0)).x();
        EXPECT_EQ(box->mapTo(&grid, QPoint(0, 0)).x(), columnLeft);
        EXPECT_EQ(box->width(), header->sectionSize(c));
    }
}

TEST_P(DataGridTest, LayoutSetsCaptionsTwipsWidthsHiddenColumnsFormatsAndColours)
{
    // "playerid" in small letters must still find the column, and Active is left out to show that
    // an unnamed column keeps its field name as caption.
    grid.SetLayout({
        .columns = {{.field = QStringLiteral("playerid"), .hidden = true},
                    {.field = QStringLiteral("Alias"), .caption = QStringLiteral("Player"), .widthTwips = 1440},
                    {.field = QStringLiteral("CreditLimit"),
                     .widthTwips = 2160,
                     .alignment = Qt::AlignRight | Qt::AlignVCenter,
                     .format = QStringLiteral("$#,##0.00")}},
        .rowColours = [](const GridRow &row) {
            return row.Value(QStringLiteral("Active")).toInt() == 0 ? GridRowColours{Qt::darkGray, Qt::lightGray}
                                                                  : GridRowColours{};
        },
    });
    const QTableView *view = grid.view();
    const double dpi = view->screen()->logicalDotsPerInchX();
    // The second pass repeats the checks after SetRecordset, which resets the model; widths,
    // hidden columns and captions must outlive that.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "as laid out" : "after the recordset again");
        EXPECT_TRUE(view->isColumnHidden(kPlayerID));
        EXPECT_TRUE(grid.findChild<QLineEdit *>(QStringLiteral("filter0"))->isHidden());
        // 1440 twips are one inch, so the width equals the dots per inch; 2160 twips are an inch
        // and a half.
        EXPECT_EQ(view->columnWidth(kAlias), qRound(dpi));
        EXPECT_EQ(view->columnWidth(kCredit), qRound(dpi * 1.5));
        EXPECT_EQ(grid.model()->headerData(kAlias, Qt::Horizontal).toString(), QStringLiteral("Player"));
        EXPECT_EQ(grid.model()->headerData(kActive, Qt::Horizontal).toString(), QStringLiteral("Active"));
        grid.SetRecordset(rst);
    }
    QAbstractItemModel *model = grid.model();
    EXPECT_EQ(cell(2, kCredit), QStringLiteral("$1,000.00"));
    // The format touches the shown text only. The editor still gets the amount itself, 1000 times
    // 10,000 in raw units.
    EXPECT_EQ(model->index(2, kCredit).data(Qt::EditRole).value<Currency>().Raw(), 10000000);
    EXPECT_EQ(model->index(2, kCredit).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    // Alias has no alignment in the layout, so the model gives none and the view decides.
    EXPECT_FALSE(model->index(2, kAlias).data(Qt::TextAlignmentRole).isValid());
    // Row 1 is Baker, the inactive player, and the rule colours his whole row.
    EXPECT_EQ(model->index(1, kAlias).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::lightGray));
    EXPECT_EQ(model->index(1, kCredit).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::darkGray));
    // The rule answers default colours for an active player; these are invalid and become an empty
    // answer.
    EXPECT_FALSE(model->index(0, kAlias).data(Qt::BackgroundRole).isValid()) << "an active player keeps the view's";
}

// A face with wider letters than the design's (a desktop with Liberation Mono alone) must not cut
// a caption; a caption that fits keeps the design width.
TEST_P(DataGridTest, AColumnIsAtLeastAsWideAsItsCaption)
{
    const QString caption = QStringLiteral("Outstanding Credit Limit");
    // 300 twips are 20 pixels at 96 dots per inch, far too few for this caption, while "Limit"
    // fits easily into 2160.
    grid.SetLayout({.columns = {{.field = QStringLiteral("Alias"), .caption = caption, .widthTwips = 300},
                                {.field = QStringLiteral("CreditLimit"), .caption = QStringLiteral("Limit"),
                                 .widthTwips = 2160}}});
    const QTableView *view = grid.view();
    const QHeaderView *header = view->horizontalHeader();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // The header keeps its margin on both sides of the text, hence twice.
    EXPECT_GE(view->columnWidth(kAlias), QFontMetrics(header->font()).horizontalAdvance(caption) + 2 * margin);
    EXPECT_GT(view->columnWidth(kAlias), qRound(view->screen()->logicalDotsPerInchX() * 300 / 1440));
    EXPECT_EQ(view->columnWidth(kCredit), qRound(view->screen()->logicalDotsPerInchX() * 1.5));
}

TEST_P(DataGridTest, FrozenColumnsStayInSightWhenTheGridScrollsSideways)
{
    GridLayout layout{.frozenColumns = 2};
    // The columns must be wider together than the 400 pixel grid or nothing would scroll. At 96
    // dots per inch they come to 48 + 96 + 3 times 192 = 720 pixels.
    for (const char *field : {"PlayerID", "Alias", "Active", "CreditLimit", "StraightVig"})
        layout.columns.append({.field = QString::fromLatin1(field), .widthTwips = 2880});
    layout.columns[0].widthTwips = 720;
    layout.columns[1].widthTwips = 1440;
    grid.resize(400, 200);
    grid.SetLayout(layout);
    QTableView *frozen = grid.frozenView();
    ASSERT_NE(frozen, nullptr);
    QTableView *view = grid.view();
    // The frozen view has the same columns as the main one and hides those from the third on, so
    // column numbers mean the same in both.
    for (int c = 0; c < grid.ColumnCount(); ++c)
        EXPECT_EQ(frozen->isColumnHidden(c), c >= 2) << c;
    EXPECT_EQ(frozen->width(), view->columnWidth(0) + view->columnWidth(1));

    // Going to the last column scrolls it into sight beside the frozen ones, not under them.
    const QModelIndex last = grid.model()->index(1, kVig);
    view->setCurrentIndex(last);
    view->scrollTo(last);
    // Makes sure that the view really scrolled; the checks below would mean little otherwise.
    ASSERT_GT(view->horizontalScrollBar()->value(), 0);
    EXPECT_LT(view->horizontalHeader()->sectionViewportPosition(kAlias), 0) << "the main view scrolled past it";
    // The cell's left edge must clear the frozen strip, which lies over the left of the main view.
    EXPECT_GE(view->visualRect(last).left(), frozen->width());
    EXPECT_EQ(frozen->visualRect(grid.model()->index(1, kAlias)).left(), view->columnWidth(0));
    EXPECT_EQ(frozen->x(), view->viewport()->x());
    EXPECT_EQ(frozen->currentIndex(), last) << "one selection for both views";
    // Going back left stops beside the frozen columns too.
    const QModelIndex active = grid.model()->index(1, kActive);
    view->scrollTo(active);
    // An ordinary scroll would bring the column to the left edge, where the frozen strip covers
    // it; it has to stop at the strip's right edge.
    EXPECT_EQ(view->visualRect(active).left(), frozen->width());

    layout.frozenColumns = 0;
    // Without frozen columns the second view goes away, so the pointer taken above is not used
    // after this.
    grid.SetLayout(layout);
    EXPECT_EQ(grid.frozenView(), nullptr);
}

TEST_P(DataGridTest, ACustomEditorTakesAndGivesTheCellsValue)
{
    GridColumn credit{.field = QStringLiteral("CreditLimit"), .editor = GridEditor::Custom};
    credit.custom.create = [](QWidget *parent) {
        auto *dollars = new QSpinBox(parent);
        // A spin box holds its value within its range, 0 to 99 by default, so the credit of 500
        // would open as 99 without this.
        dollars->setRange(0, 100000);
        return dollars;
    };
    credit.custom.setValue = [](QWidget *editor, const QVariant &value) {
        static_cast<QSpinBox *>(editor)->setValue(qRound(value.value<Currency>().ToDouble()));
    };
    // The editor answers a plain whole number, and the recordset turns it into money: 750 is
    // stored as raw 7500000.
    credit.custom.value = [](const QWidget *editor) { return QVariant(static_cast<const QSpinBox *>(editor)->value()); };
    grid.SetEditable(true);
    grid.SetLayout({.columns = {credit}});

    auto *dollars = openEditor<QSpinBox>(0, kCredit);
    ASSERT_NE(dollars, nullptr);
    EXPECT_EQ(dollars->value(), 500);
    dollars->setValue(750);
    pressEnter(dollars);
    EXPECT_EQ(stored(QStringLiteral("CreditLimit"), QStringLiteral("Adams")).value<Currency>().Raw(), 7500000);
    // Alias has no entry in this layout, so it gets the default editor.
    EXPECT_NE(openEditor<QLineEdit>(0, kAlias), nullptr) << "other columns keep the text box";
}

TEST_P(DataGridTest, RowsOrColumnsAreSelectedWholeAsTheScreenChooses)
{
    QTableView *view = grid.view();
    // Clicks the middle of the cell as it is drawn, so that selection and cursor change by the
    // same path as for a user.
    const auto click = [view](int row, int column, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                          view->visualRect(view->model()->index(row, column)).center());
    };
    grid.SetMultiSelect(true);
    click(0, kAlias);
    click(2, kCredit, Qt::ControlModifier);
    // The Control key adds row 2 to row 0, and Baker between them stays out. A click in any cell
    // selects the row whole.
    EXPECT_EQ(grid.SelectedRows(), (QList<int>{0, 2}));
    EXPECT_EQ(grid.SelectedColumns(), QList<int>());
    EXPECT_EQ(rst.Value(QStringLiteral("Alias")), QVariant(QStringLiteral("Carter"))) << "the cursor follows";

    grid.SetSelection(GridSelection::Columns);
    grid.SetMultiSelect(false);
    // No key is held and multiple selection is off, so one column is chosen. The row clicked still
    // becomes current, which the check on Baker shows.
    click(1, kCredit);
    EXPECT_EQ(grid.SelectedColumns(), QList<int>{kCredit});
    EXPECT_EQ(grid.SelectedRows(), QList<int>());
    EXPECT_EQ(rst.Value(QStringLiteral("Alias")), QVariant(QStringLiteral("Baker")));
}

// The find after a requery goes back to the row by its key's text, whatever the sort; a key that
// is gone keeps the current row.
TEST_P(DataGridTest, FindFirstAfterARequeryGoesBackToTheRowByItsKey)
{
    grid.SetBookmark(2); // Baker
    // The key is kept before the requery, because the row's place may change and the key does not.
    const QVariant baker = rst.Value(QStringLiteral("PlayerID"));
    rst.SetSort(QStringLiteral("Alias DESC"));
    rst.Requery();
    grid.Refresh();
    // The key is given as text although the column holds a number, and the field name in small
    // letters; both must still match. Carter, Baker, Adams puts Baker in row 1.
    EXPECT_EQ(grid.FindFirst(QStringLiteral("playerid"), QString::number(baker.toInt())), 1);
    EXPECT_EQ(rst.Value(QStringLiteral("Alias")), QVariant(QStringLiteral("Baker")));
    EXPECT_EQ(grid.FindFirst(QStringLiteral("PlayerID"), -5), -1);
    // An unknown column answers -1 like a missing value and does not raise.
    EXPECT_EQ(grid.FindFirst(QStringLiteral("NoSuchColumn"), 1), -1);
    EXPECT_EQ(grid.CurrentRow(), 1) << "a failed find keeps the row";
}

// A cell rule colours its cells by field, normally through the model and highlighted through the
// delegate on the current row; an invalid colour leaves the row's own.
TEST_P(DataGridTest, CellColoursFollowTheRuleNormalAndHighlighted)
{
    GridLayout layout;
    // Sets a text colour but no background, so that falling back from the cell rule to the row
    // rule can be seen.
    layout.rowColours = [](const GridRow &) { return GridRowColours{Qt::black, QColor()}; };
    layout.cellColours = [](const GridRow &row, const QString &field, bool highlighted) -> QColor {
        // The rule applies to one field of inactive players, here Baker's alias. The rule receives
        // the name as the recordset spells it, so an exact comparison is enough.
        if (field != QLatin1String("Alias") || row.Value(QStringLiteral("Active")).toInt() != 0)
            return {};
        return highlighted ? QColor(0, 255, 255) : QColor(0, 0, 255);
    };
    grid.SetLayout(layout);
    QAbstractItemModel *model = grid.model();
    EXPECT_EQ(model->index(1, kAlias).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 255));
    // The cell rule gives no colour for this field, so the row's black shows; the next check does
    // the same for an active player.
    EXPECT_EQ(model->index(1, kCredit).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::black));
    EXPECT_EQ(model->index(0, kAlias).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::black));

    const auto highlightedText = [this](int row) {
        // Builds the option a view would pass for a selected cell, so the highlighted colour can
        // be read from the palette without painting.
        QStyleOptionViewItem option;
        option.widget = grid.view();
        option.state |= QStyle::State_Selected;
        const QModelIndex index = grid.model()->index(row, kAlias);
        auto *delegate = static_cast<QStyledItemDelegate *>(grid.view()->itemDelegate());
        // initStyleOption is protected: a subclass of the grid's delegate reads it.
        struct Reader : QStyledItemDelegate
        {
            // The member pointer is named through the subclass, which gives access, but its type
            // is that of the base class where the method is declared. It can therefore be used on
            // the grid's delegate, and as the method is virtual the delegate's own version runs.
            static void read(const QStyledItemDelegate *d, QStyleOptionViewItem *o, const QModelIndex &i)
            {
                (d->*(&Reader::initStyleOption))(o, i);
            }
        };
        Reader::read(delegate, &option, index);
        return option.palette.color(QPalette::HighlightedText);
    };
    EXPECT_EQ(highlightedText(1), QColor(0, 255, 255));
    EXPECT_NE(highlightedText(0), QColor(0, 255, 255)) << "the view's own highlighted colour";
}

// Tests written with TEST_P run only for the parameters given here, so the fixture needs this line
// to run at all.
CORBALT_INSTANTIATE_BACKENDS(DataGridTest);

} // namespace
} // namespace Corbalt::Platform
