/*
 * Lets the user set the order of an if-wager's parts in a modal grid dialog. InitArray sizes
 * TeamArray, AddRow fills it row by row, and FormatGrid trims, sorts and numbers the rows before
 * it binds the grid to them. Up and Down both go through moveRow, which swaps two order numbers
 * and lets sortRows carry the rows along. The grid works on the dialog's own TeamArray, so that
 * array is detached before it is resized or destroyed. OK and Cancel differ only in PicksOrdered
 * and the dialog result.
 */
#include "app/wagercommands/frmIfWager.h"

#include "app/screenkit/WindowSize.h"
#include "app/wagercommands/DialogButtons.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/widgets/Twips.h"
#include "platform/grid/DataGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace Corbalt::WagerCommands {

namespace {

// The label shows {xxx} literally until other text is set; lblMessage() hands out the label for
// that.
const QString kMessage = QStringLiteral(
    "Decide the order of the If Wager. The order of an If Wager is important, as none of the wagers will have "
    "action after the first {xxx} wager.");

} // namespace

frmIfWager::frmIfWager(QWidget *parent)
    : QDialog(parent)
    , m_lblMessage(new QLabel(kMessage, this))
    , m_grdTeam(new Platform::DataGrid(this))
    , m_cmdUp(new QPushButton(QStringLiteral("Up"), this))
    , m_cmdDown(new QPushButton(QStringLiteral("Down"), this))
    , m_cmdOK(new QPushButton(QStringLiteral("&OK"), this))
    , m_cmdCancel(new QPushButton(QStringLiteral("&Cancel"), this))
{
    setObjectName(QStringLiteral("frmIfWager"));
    setWindowTitle(QStringLiteral("If Wager Order"));
    setModal(true);
    m_lblMessage->setObjectName(QStringLiteral("lblMessage"));
    m_lblMessage->setWordWrap(true);
    m_grdTeam->setObjectName(QStringLiteral("grdTeam"));
    m_cmdUp->setObjectName(QStringLiteral("cmdUp"));
    m_cmdDown->setObjectName(QStringLiteral("cmdDown"));
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdUp->setToolTip(QStringLiteral("Move selected pick up"));
    m_cmdDown->setToolTip(QStringLiteral("Move selected pick down"));
    m_cmdOK->setToolTip(QStringLiteral("Accept order of picks"));
    m_cmdCancel->setToolTip(QStringLiteral("Cancel changes made"));
    m_cmdOK->setDefault(true);
    // An autoDefault button becomes the default one while it has the focus. With that off for
    // these three, Enter keeps meaning OK after a click on Up or Down.
    for (QPushButton *b : {m_cmdUp, m_cmdDown, m_cmdCancel})
        b->setAutoDefault(false);

    m_grdTeam->SetFilterBarVisible(false);
    m_grdTeam->view()->verticalHeader()->hide();
    m_grdTeam->SetArray(nullptr);
    const QStringList captions{QStringLiteral("Order"), QStringLiteral("PickType"), QStringLiteral("ScheduleID"),
                               QStringLiteral("Date"), QStringLiteral("Game"), QStringLiteral("Pick")};
    for (int c = 0; c < captions.size(); ++c)
        m_grdTeam->SetColumnCaption(c, captions.at(c));
    // The shown columns are 8420 twips together; the grid keeps room for its scroll bar.
    m_grdTeam->setMinimumWidth(Widgets::TwipsToPixelsX(8420 + 330, this));

    const QSize button(Widgets::TwipsToPixelsX(975, this), Widgets::TwipsToPixelsY(375, this));
    for (QPushButton *b : {m_cmdUp, m_cmdDown, m_cmdOK, m_cmdCancel})
        b->setMinimumSize(button.expandedTo(b->sizeHint()));
    auto *moves = new QVBoxLayout;
    moves->addWidget(m_cmdUp);
    moves->addWidget(m_cmdDown);
    moves->addStretch(1);
    auto *rows = new QHBoxLayout;
    rows->addWidget(m_grdTeam, 1);
    rows->addLayout(moves);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lblMessage);
    layout->addLayout(rows, 1);
    layout->addLayout(CentredButtons({m_cmdOK, m_cmdCancel}));

    setTabOrder(m_grdTeam->view(), m_cmdUp);
    setTabOrder(m_cmdUp, m_cmdDown);
    setTabOrder(m_cmdDown, m_cmdOK);
    setTabOrder(m_cmdOK, m_cmdCancel);
    m_grdTeam->view()->setFocus();

    connect(m_cmdUp, &QPushButton::clicked, this, &frmIfWager::cmdUp_Click);
    connect(m_cmdDown, &QPushButton::clicked, this, &frmIfWager::cmdDown_Click);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmIfWager::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmIfWager::cmdCancel_Click);
    ScreenKit::SizeFromLayout(*this, QSize(9600, 4500));
}

frmIfWager::~frmIfWager()
{
    // TeamArray is a member and is destroyed before the base class deletes the child widgets, so
    // the grid must let go of it here while both still exist.
    m_grdTeam->SetArray(nullptr);
}

void frmIfWager::InitArray(qint16 iRows)
{
    // The grid is detached first, so that it is not bound to the array while ReDim changes its
    // size.
    m_grdTeam->SetArray(nullptr);
    // A negative count is taken as zero rows.
    TeamArray.ReDim(std::max<int>(0, iRows), kColumns);
    m_iRows = 0;
    PicksOrdered = false;
}

void frmIfWager::AddRow(qint16 iOrder, qint32 lScheduleID, const QString &sGameDate, const QString &sGame,
                        const QString &sPick, const QString &sPickType)
{
    // The next free row is the number of rows added so far. The count goes up only after the last
    // cell is written, so a call that throws on the way does not count its row.
    const int row = m_iRows;
    TeamArray.SetValue(row, kOrder, QString::number(iOrder));
    TeamArray.SetValue(row, kPickType, sPickType);
    TeamArray.SetValue(row, kScheduleID, QString::number(lScheduleID));
    QString date = sGameDate;
    try {
        if (Conv::IsDate(sGameDate))
            date = Conv::Format(sGameDate, QStringLiteral("mm/dd/yyyy"));
    } catch (const CorbaltError &) {
        // A date the conversion cannot read shows as it came.
    }
    TeamArray.SetValue(row, kDate, date);
    TeamArray.SetValue(row, kGame, sGame);
    TeamArray.SetValue(row, kPick, sPick);
    ++m_iRows;
}

void frmIfWager::sortRows()
{
    // By the order as a number (the array sorts text, where 10 would come before 9); equal
    // orders keep the order they were added in.
    QList<QStringList> rows;
    // Whole rows are copied out as lists of cells, so that each row's hidden and visible cells
    // travel together through the sort.
    for (int r = 0; r < TeamArray.RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < kColumns; ++c)
            cells << TeamArray.Value(r, c);
        rows << cells;
    }
    std::stable_sort(rows.begin(), rows.end(), [](const QStringList &a, const QStringList &b) {
        return Conv::Val(a.at(kOrder)) < Conv::Val(b.at(kOrder));
    });
    // The sorted cells are written back into the same TeamArray rather than a new one, which
    // leaves the grid's binding to it in place.
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < kColumns; ++c)
            TeamArray.SetValue(r, c, rows.at(r).at(c));
    }
}

void frmIfWager::FormatGrid()
{
    // Rows announced but never added are cut off before the sort, or they would be sorted and
    // numbered with the real ones. After InitArray(5) and three AddRow calls, the array shrinks
    // from 5 rows to 3.
    if (m_iRows < TeamArray.RowCount()) {
        Platform::ArrayRows filled(m_iRows, kColumns);
        for (int r = 0; r < m_iRows; ++r) {
            for (int c = 0; c < kColumns; ++c)
                filled.SetValue(r, c, TeamArray.Value(r, c));
        }
        TeamArray = filled;
    }
    sortRows();
    // The given orders serve only for sorting and are then replaced by 1 to n: 10, 20, 20 become
    // 1, 2, 3. moveRow relies on this, since swapping two equal numbers would move nothing.
    for (int r = 0; r < TeamArray.RowCount(); ++r)
        TeamArray.SetValue(r, kOrder, QString::number(r + 1));
    // The grid gets the address of the member, not of a local array, so the rows stay valid for as
    // long as the dialog lives.
    m_grdTeam->SetArray(&TeamArray);
    m_grdTeam->SetColumnVisible(kPickType, false);
    m_grdTeam->SetColumnVisible(kScheduleID, false);
    m_grdTeam->SetColumnWidth(kOrder, 600);
    m_grdTeam->SetColumnWidth(kDate, 1200);
    m_grdTeam->SetColumnWidth(kGame, 3800);
    m_grdTeam->SetColumnWidth(kPick, 2820);
    // A caption or long team name in the program's font widens its column rather than being cut.
    for (int column : {kOrder, kDate, kGame, kPick})
        m_grdTeam->FitColumnToContents(column);
    // The fitted columns may need more than the design width, so the larger of the two becomes the
    // minimum before the dialog is sized again from its layout.
    m_grdTeam->setMinimumWidth(std::max(Widgets::TwipsToPixelsX(8420 + 330, this), m_grdTeam->FittingWidth()));
    if (TeamArray.RowCount() > 0)
        m_grdTeam->SetCurrentRow(0);
    ScreenKit::SizeFromLayout(*this, QSize(9600, 4500));
}

// Moves the current row by one place, with step -1 for up and 1 for down. With the row at index 2
// and step -1, orders 3 and 2 are swapped, and the sort then puts the picked row at index 1.
void frmIfWager::moveRow(int step)
{
    const int row = m_grdTeam->CurrentRow();
    const int other = row + step;
    // Without a current row, on Up in the first row or on Down in the last, nothing is moved.
    if (row >= 0 && other >= 0 && other < TeamArray.RowCount()) {
        const QString order = TeamArray.Value(row, kOrder);
        TeamArray.SetValue(row, kOrder, TeamArray.Value(other, kOrder));
        TeamArray.SetValue(other, kOrder, order);
        sortRows();
        // The sort changed the array directly, so the grid is told to read it again.
        m_grdTeam->ReBind();
        // The selection follows the moved pick, so repeated clicks keep moving the same one.
        m_grdTeam->SetCurrentRow(other);
    }
    // The click took the focus to the button; it goes back to the grid even when nothing moved.
    m_grdTeam->view()->setFocus();
}

void frmIfWager::cmdUp_Click()
{
    moveRow(-1);
}

void frmIfWager::cmdDown_Click()
{
    moveRow(1);
}

void frmIfWager::cmdOK_Click()
{
    // The flag is set before done ends the modal call, so the caller finds it ready.
    PicksOrdered = true;
    done(QDialog::Accepted);
}

// Moves already made stay in TeamArray; PicksOrdered is what tells the caller whether the order
// was accepted.
void frmIfWager::cmdCancel_Click()
{
    PicksOrdered = false;
    done(QDialog::Rejected);
}

// Esc arrives here and takes the Cancel path. That path ends in done, not in reject, so the two do
// not call each other in a loop.
void frmIfWager::reject()
{
    cmdCancel_Click();
}

} // namespace Corbalt::WagerCommands
