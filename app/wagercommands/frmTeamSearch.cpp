/*
 * Lets the user find a team by typing or by picking a row, and leaves the result in Team, TeamID
 * and ScheduleID. InitArray creates the row store, AddRow fills it, and FormatGrid sorts it and
 * binds the grid, which has to happen before the search can rely on the order. Typing moves the
 * current row and completes the text, while a row chosen in the grid writes its name into the text
 * box. m_bSearching keeps these two directions from feeding each other. Closing by any button
 * frees the rows, so InitArray is needed before the dialog is filled again.
 */
#include "app/wagercommands/frmTeamSearch.h"

#include "app/screenkit/WindowSize.h"
#include "app/wagercommands/DialogButtons.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/widgets/Twips.h"
#include "platform/grid/DataGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace Corbalt::WagerCommands {

namespace {

enum TeamColumn { kTeamIDColumn = 0, kTeamColumn = 1, kTeamGameDate = 2, kTeamSport = 3, kTeamScheduleID = 4, kTeamColumns = 5 };

// The store keeps IDs as text, so they are turned back into numbers here: 4711 was stored as
// "4711" and comes back as 4711.
qint32 idOf(const QString &text)
{
    return Conv::CLng(Conv::Val(text));
}

} // namespace

frmTeamSearch::frmTeamSearch(QWidget *parent)
    : QDialog(parent)
    , m_txtTeam(new QLineEdit(this))
    , m_grdTeam(new Platform::DataGrid(this))
    , m_cmdOK(new QPushButton(QStringLiteral("&OK"), this))
    , m_cmdCancel(new QPushButton(QStringLiteral("&Cancel"), this))
{
    setObjectName(QStringLiteral("frmTeamSearch"));
    setWindowTitle(QStringLiteral("Search For Team"));
    setModal(true);
    auto *label = new QLabel(QStringLiteral("Type a team name or select one from the list"), this);
    label->setObjectName(QStringLiteral("Label2"));
    m_txtTeam->setObjectName(QStringLiteral("txtTeam"));
    m_grdTeam->setObjectName(QStringLiteral("grdTeam"));
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdOK->setDefault(true);
    m_cmdOK->setAutoDefault(true);
    m_cmdCancel->setAutoDefault(false);

    m_grdTeam->SetFilterBarVisible(false);
    m_grdTeam->view()->verticalHeader()->hide();
    m_grdTeam->SetRowHeight(225);
    const QStringList captions{QStringLiteral("TeamID"), QStringLiteral("Team"), QStringLiteral("Game Date"),
                               QStringLiteral("Sport"), QStringLiteral("ScheduleID")};
    m_grdTeam->SetArray(nullptr);
    for (int c = 0; c < captions.size(); ++c)
        m_grdTeam->SetColumnCaption(c, captions.at(c));
    // The visible columns are 6100 twips together; the grid keeps room for its scroll bar.
    m_grdTeam->setMinimumWidth(Widgets::TwipsToPixelsX(6100 + 330, this));

    QHBoxLayout *buttons = CentredButtons({m_cmdOK, m_cmdCancel});
    const QSize button(Widgets::TwipsToPixelsX(975, this), Widgets::TwipsToPixelsY(375, this));
    for (QPushButton *b : {m_cmdOK, m_cmdCancel})
        b->setMinimumSize(button.expandedTo(b->sizeHint()));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_txtTeam);
    layout->addWidget(m_grdTeam, 1);
    layout->addLayout(buttons);

    setTabOrder(m_txtTeam, m_grdTeam->view());
    setTabOrder(m_grdTeam->view(), m_cmdOK);
    setTabOrder(m_cmdOK, m_cmdCancel);
    m_txtTeam->setFocus();

    connect(m_cmdOK, &QPushButton::clicked, this, &frmTeamSearch::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmTeamSearch::cmdCancel_Click);
    // A click means the user is now choosing from the list, so row changes may write to the text
    // box from here on.
    connect(m_grdTeam, &Platform::DataGrid::Click, this, [this] { m_bSearching = false; });
    connect(m_grdTeam, &Platform::DataGrid::RowColChange, this, [this] { grdTeam_RowColChange(); });
    connect(m_grdTeam, &Platform::DataGrid::DblClick, this, [this] { grdTeam_DblClick(); });
    // The line edit's key events pass through eventFilter first, which saves a subclass just for
    // key releases.
    m_txtTeam->installEventFilter(this);
    ScreenKit::SizeFromLayout(*this, QSize(6630, 6105));
}

frmTeamSearch::~frmTeamSearch()
{
    // The row store is a member and goes before the child grid does, so the grid is detached
    // first.
    m_grdTeam->SetArray(nullptr);
}

void frmTeamSearch::InitArray(qint16 iRows)
{
    // The next statement frees any earlier store, and the grid must not still be bound to it.
    m_grdTeam->SetArray(nullptr);
    TeamArray = std::make_unique<Platform::ArrayRows>(std::max<int>(0, iRows), kTeamColumns);
    m_iNextRow = 0;
    Team.clear();
    // -99 stands for no row in both IDs.
    ScheduleID = -99;
    TeamID = -99;
    // Clearing the text and filling a new list must not count as a choice by the user.
    m_bSearching = true;
    m_txtTeam->clear();
    // The rows' background stays white whatever the desktop's style.
    QPalette palette = m_grdTeam->view()->palette();
    palette.setColor(QPalette::Base, Qt::white);
    m_grdTeam->view()->setPalette(palette);
}

void frmTeamSearch::AddRow(qint32 lTeamID, const QString &sTeam, qint32 lScheduleID, const QString &sSport,
                           const QString &sGameDate)
{
    if (!TeamArray)
        InitArray(0);
    const int row = m_iNextRow;
    TeamArray->SetValue(row, kTeamIDColumn, QString::number(lTeamID));
    TeamArray->SetValue(row, kTeamColumn, sTeam);
    TeamArray->SetValue(row, kTeamScheduleID, QString::number(lScheduleID));
    // The date depends on the sport: with a blank sport both cells are left unset, even if a date
    // was given.
    if (ShowSport && !Conv::Trim(sSport).isEmpty()) {
        TeamArray->SetValue(row, kTeamSport, sSport);
        QString date = sGameDate;
        try {
            if (Conv::IsDate(sGameDate))
                date = Conv::Format(sGameDate, QStringLiteral("mm/dd/yyyy"));
        } catch (const CorbaltError &) {
            // A date the conversion cannot read shows as the caller gave it.
        }
        TeamArray->SetValue(row, kTeamGameDate, date);
    }
    // Advanced last, so a row whose writing threw is not counted.
    ++m_iNextRow;
}

void frmTeamSearch::FormatGrid()
{
    // With no store yet, or after a close released it, an empty one is made so the lines below
    // have something to sort and bind.
    if (!TeamArray)
        InitArray(0);
    // Sorting comes before binding, so the grid's row numbers and those Find returns are the same.
    TeamArray->Sort(kTeamColumn);
    // The grid only borrows the rows; the unique_ptr keeps owning them, which is why InitArray,
    // done and the destructor detach the grid.
    m_grdTeam->SetArray(TeamArray.get());
    m_grdTeam->SetColumnVisible(kTeamIDColumn, false);
    m_grdTeam->SetColumnVisible(kTeamScheduleID, false);
    m_grdTeam->SetColumnVisible(kTeamGameDate, ShowSport);
    m_grdTeam->SetColumnVisible(kTeamSport, ShowSport);
    if (ShowSport) {
        // The three widths add up to the same 6100 twips that the team column takes alone without
        // sport and date.
        m_grdTeam->SetColumnWidth(kTeamColumn, 2950);
        m_grdTeam->SetColumnWidth(kTeamSport, 2020);
        m_grdTeam->SetColumnWidth(kTeamGameDate, 1130);
    } else {
        m_grdTeam->SetColumnWidth(kTeamColumn, 6100);
    }
    // A date or sport the program's font makes wider than its design width widens its column.
    for (int column : {kTeamColumn, kTeamGameDate, kTeamSport})
        m_grdTeam->FitColumnToContents(column);
    m_grdTeam->setMinimumWidth(std::max(Widgets::TwipsToPixelsX(6100 + 330, this), m_grdTeam->FittingWidth()));
}

void frmTeamSearch::txtTeam_KeyUp(int key)
{
    if (key == Qt::Key_Backspace || key == Qt::Key_Shift || key == Qt::Key_Home || key == Qt::Key_Delete)
        return;
    SearchTeamList();
}

// Find gives the first row that does not sort before the text. With Boston and Chicago listed,
// typing "bo" finds Boston, the box then reads "Boston", and the last four letters are selected.
void frmTeamSearch::SearchTeamList()
{
    // Set before the current row moves, or the row change would overwrite what is being typed.
    m_bSearching = true;
    if (!TeamArray)
        return;
    const QString text = m_txtTeam->text();
    const int row = TeamArray->Find(kTeamColumn, text);
    if (row < 0)
        return; // the text sorts after every team: nothing moves
    m_grdTeam->SetCurrentRow(row);
    const int typed = static_cast<int>(text.size());
    const QString team = TeamArray->Value(row, kTeamColumn);
    // The comparison ignores case, and the completion puts the team's own spelling in place of the
    // typed letters.
    if (team.left(typed).toUpper() == text.toUpper()) {
        m_txtTeam->setText(team);
    } else if (typed >= 2) {
        // No team starts with the text, so the row goes by the text less its last letter: "bx"
        // moves to where "b" would. The typed text itself is left alone.
        const int shorter = TeamArray->Find(kTeamColumn, text.left(typed - 1));
        if (shorter >= 0)
            m_grdTeam->SetCurrentRow(shorter);
    }
    // After a completion the added part is selected, so the next key typed replaces it.
    m_txtTeam->setSelection(typed, static_cast<int>(m_txtTeam->text().size()) - typed);
}

void frmTeamSearch::grdTeam_RowColChange()
{
    // Moves made by the search are ignored here, as are changes when the grid has no row to read.
    if (m_bSearching || m_grdTeam->RowCount() == 0 || m_grdTeam->CurrentRow() < 0)
        return;
    m_txtTeam->setText(m_grdTeam->ColumnText(kTeamColumn));
}

void frmTeamSearch::grdTeam_DblClick()
{
    if (m_grdTeam->RowCount() > 0)
        cmdOK_Click();
}

// Resets both IDs first, so a text that matches no row cannot carry the IDs of an earlier choice.
// The match ignores case and outer blanks: " boston" with Boston as the current row yields that
// row's IDs. The grid must be read before done, which drops the rows.
void frmTeamSearch::cmdOK_Click()
{
    const QString text = m_txtTeam->text();
    Team = text;
    TeamID = -99;
    ScheduleID = -99;
    // Only the team of the current row counts: a typed name that is another row's stays a text.
    if (m_grdTeam->CurrentRow() >= 0
        && Conv::Trim(m_grdTeam->ColumnText(kTeamColumn)).toUpper() == Conv::Trim(text).toUpper()) {
        TeamID = idOf(m_grdTeam->ColumnText(kTeamIDColumn));
        ScheduleID = idOf(m_grdTeam->ColumnText(kTeamScheduleID));
    }
    done(QDialog::Accepted);
}

void frmTeamSearch::cmdCancel_Click()
{
    Team.clear();
    TeamID = -99;
    ScheduleID = -99;
    done(QDialog::Rejected);
}

// Leads to the Cancel outcome; cmdCancel_Click closes through done, so this does not call itself.
void frmTeamSearch::reject()
{
    cmdCancel_Click();
}

// OK and Cancel both end here. The grid is detached before the rows are freed, and Team and the
// IDs are plain members that this leaves untouched.
void frmTeamSearch::done(int result)
{
    // Unloading releases the rows; the outcome stays for the caller.
    m_grdTeam->SetArray(nullptr);
    TeamArray.reset();
    QDialog::done(result);
}

bool frmTeamSearch::eventFilter(QObject *watched, QEvent *event)
{
    // The release is used because the press has already changed the text by then. A held key sends
    // repeated releases, which are skipped so that the search runs once, when the key is let go.
    if (watched == m_txtTeam && event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat())
            txtTeam_KeyUp(key->key());
    }
    // The event is passed on to the base class, so the text box still handles its own keys.
    return QDialog::eventFilter(watched, event);
}

} // namespace Corbalt::WagerCommands
