/*
 * Shows a wager's picks in a grid under its header and reports how the clerk left the window. Rows
 * are written into TeamArray, which this window owns and the grid only points to, so the grid is
 * detached before the array is replaced or freed. SetupForm measures texts and column widths that
 * are already in place, and therefore comes after the header boxes and FormatGrid. Buttons, keys,
 * double-click and close box all end in done, which drops the rows; the result stays in Confirmed,
 * ScheduleID and HomeTeamID until the next InitArray.
 */
#include "app/wagercommands/frmConfirmWager.h"

#include "app/screenkit/WindowSize.h"
#include "common/Conversion.h"
#include "common/widgets/Twips.h"
#include "controls/hyperlink/HyperlinkLabel.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridDelegate.h"
#include "common/LineBreak.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>


namespace Corbalt::WagerCommands {

namespace {

// Positions shared by TeamArray, the grid and the caption list in the constructor, which must keep
// the same order. The two ID columns are hidden and carry the game for a double-click;
// kPickColumns is the count, not a column.
enum PickColumn { kPickDateTime = 0, kPickGame = 1, kPickText = 2, kPickScheduleID = 3, kPickHomeTeamID = 4, kPickColumns = 5 };
// Twips of the three shown columns.
constexpr int kDateTimeWidth = 1400;
constexpr int kGameWidth = 3400;
constexpr int kPickWidth = 4800;

// The pick column: the line break a one-line pick is stored behind is not drawn, so the pick
// stands in the middle of its row as the date and the game do.
class PickDelegate final : public Platform::GridDelegate
{
public:
    using GridDelegate::GridDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call fills in the text, so the stripping has to follow it. Only the copy made
        // for drawing changes; the array keeps its leading break, and breaks further inside a pick
        // are still drawn.
        GridDelegate::initStyleOption(option, index);
        // The delegate has turned the line breaks into line separators.
        while (option->text.startsWith(QChar::LineSeparator) || option->text.startsWith(QLatin1Char('\n')))
            option->text.remove(0, 1);
    }
};

QLabel *namedLabel(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

frmConfirmWager::frmConfirmWager(QWidget *parent)
    : QDialog(parent)
    , m_hlPlayer(new Controls::HyperlinkLabel(this))
    , m_txtPlayer(readOnlyBox(QStringLiteral("txtPlayer")))
    , m_txtSeason(readOnlyBox(QStringLiteral("txtSeason")))
    , m_txtGameDate(readOnlyBox(QStringLiteral("txtGameDate")))
    , m_txtBetType(readOnlyBox(QStringLiteral("txtBetType")))
    , m_txtWager(readOnlyBox(QStringLiteral("txtWager")))
    , m_txtPayout(readOnlyBox(QStringLiteral("txtPayout")))
    , m_txtAtRisk(readOnlyBox(QStringLiteral("txtAtRisk")))
    , m_lblWagerAmt(namedLabel(QStringLiteral("Wager:"), QStringLiteral("lblWagerAmt"), this))
    , m_lblWagerDollar(namedLabel(QStringLiteral("$"), QStringLiteral("lblWagerDollar"), this))
    , m_lblPayout(namedLabel(QStringLiteral("Pay Out: "), QStringLiteral("lblPayout"), this))
    , m_lblPayoutDollar(namedLabel(QStringLiteral("$"), QStringLiteral("lblPayoutDollar"), this))
    , m_lblAtRisk(namedLabel(QStringLiteral("At Risk:"), QStringLiteral("lblAtRisk"), this))
    , m_lblPicksCount(namedLabel(QStringLiteral("Total Picks:"), QStringLiteral("lblPicksCount"), this))
    , m_lblInfo(namedLabel(QStringLiteral("Double click on a pick to make a change"), QStringLiteral("lblInfo"), this))
    , m_grdTeam(new Platform::DataGrid(this))
    , m_cmdOK(new QPushButton(QStringLiteral("&OK"), this))
    , m_cmdCancel(new QPushButton(QStringLiteral("&Cancel"), this))
{
    setObjectName(QStringLiteral("frmConfirmWager"));
    setWindowTitle(QStringLiteral("Confirm Wager"));
    setModal(true);
    m_hlPlayer->setObjectName(QStringLiteral("hlPlayer"));
    m_hlPlayer->SetCaption(QStringLiteral("Player Alias:"));
    // The link only says what it is elsewhere; in this window it opens nothing.
    m_hlPlayer->setToolTip(QStringLiteral("View Player Balance"));
    m_grdTeam->setObjectName(QStringLiteral("grdTeam"));
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdOK->setToolTip(QStringLiteral("Accept order of picks"));
    m_cmdCancel->setToolTip(QStringLiteral("Adjust the wager"));
    m_cmdOK->setDefault(true);

    m_grdTeam->SetFilterBarVisible(false);
    m_grdTeam->view()->verticalHeader()->hide();
    m_grdTeam->view()->setWordWrap(true);
    m_grdTeam->SetArray(nullptr);
    // A Qt view does not take ownership of its delegate, so the grid is made its parent and
    // deletes it.
    m_grdTeam->view()->setItemDelegateForColumn(kPickText, new PickDelegate(m_grdTeam));
    const QStringList captions{QStringLiteral("Date/Time"), QStringLiteral("Game"), QStringLiteral("Pick"),
                               QStringLiteral("ScheduleID"), QStringLiteral("HomeTeamID")};
    for (int c = 0; c < captions.size(); ++c)
        m_grdTeam->SetColumnCaption(c, captions.at(c));

    // The header: two rows of three boxes, each behind its label.
    auto *header = new QGridLayout;
    // Each label and box pair takes three layout columns: label, dollar sign, box. Pair 1
    // therefore uses columns 3, 4 and 5, and the boxes fall in columns 2, 5 and 8, which get the
    // stretch below.
    const auto place = [header](QWidget *label, QWidget *box, int row, int column, QWidget *dollar = nullptr) {
        header->addWidget(label, row, column * 3);
        if (dollar)
            header->addWidget(dollar, row, column * 3 + 1, Qt::AlignRight);
        header->addWidget(box, row, column * 3 + 2);
    };
    place(m_hlPlayer, m_txtPlayer, 0, 0);
    place(namedLabel(QStringLiteral("Season:"), QStringLiteral("lblSeason"), this), m_txtSeason, 0, 1);
    place(namedLabel(QStringLiteral("Game Date:"), QStringLiteral("lblGameDate"), this), m_txtGameDate, 0, 2);
    place(namedLabel(QStringLiteral("Bet Type:"), QStringLiteral("lblBetType"), this), m_txtBetType, 1, 0);
    place(m_lblWagerAmt, m_txtWager, 1, 1, m_lblWagerDollar);
    place(m_lblPayout, m_txtPayout, 1, 2, m_lblPayoutDollar);
    // What a round robin or a reverse risks, under the amounts, as long as it needs.
    header->addWidget(m_lblAtRisk, 2, 3);
    // Starts under the wager box in column 5 and spans four columns, to the end of the payout box
    // in column 8.
    header->addWidget(m_txtAtRisk, 2, 5, 1, 4);
    // Hidden until SetupForm finds a text to show here.
    m_lblAtRisk->hide();
    m_txtAtRisk->hide();
    for (int column : {2, 5, 8})
        header->setColumnStretch(column, 1);

    // The buttons stand in the middle, the count at the right.
    auto *bottom = new QGridLayout;
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    bottom->addLayout(buttons, 0, 1);
    bottom->addWidget(m_lblPicksCount, 0, 2, Qt::AlignRight);
    // Column 0 is empty and stretches like column 2, to balance the count on the right.
    bottom->setColumnStretch(0, 1);
    bottom->setColumnStretch(2, 1);
    const QSize button(Widgets::TwipsToPixelsX(1095, this), Widgets::TwipsToPixelsY(375, this));
    // The fixed size is only a lower bound; a button whose caption needs more room gets it.
    for (QPushButton *b : {m_cmdOK, m_cmdCancel})
        b->setMinimumSize(button.expandedTo(b->sizeHint()));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(m_lblInfo);
    layout->addWidget(m_grdTeam, 1);
    layout->addLayout(bottom);

    connect(m_cmdOK, &QPushButton::clicked, this, &frmConfirmWager::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmConfirmWager::cmdCancel_Click);
    connect(m_grdTeam, &Platform::DataGrid::DblClick, this, &frmConfirmWager::grdTeam_DblClick);
    // The window sees every key first: Esc and Enter act whatever has the focus.
    installEventFilter(this);
    // The search goes down through all levels and so reaches the view inside the grid. It has to
    // stay after the widgets are built, because one created later would not get the filter.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);

    setTabOrder(m_grdTeam->view(), m_cmdOK);
    setTabOrder(m_cmdOK, m_cmdCancel);
    for (QLineEdit *box : {m_txtPlayer, m_txtSeason, m_txtGameDate, m_txtBetType, m_txtWager, m_txtPayout, m_txtAtRisk})
        box->setFocusPolicy(Qt::NoFocus);
    m_grdTeam->setFocus();
}

frmConfirmWager::~frmConfirmWager()
{
    // The children are deleted by the Qt base class after this class's own part is gone, so they
    // must stop sending their events here first.
    for (QWidget *child : findChildren<QWidget *>())
        child->removeEventFilter(this);
    // TeamArray is freed as a member before the grid is deleted as a child; without this the grid
    // would point to freed rows for a while.
    m_grdTeam->SetArray(nullptr);
}

QLineEdit *frmConfirmWager::readOnlyBox(const QString &name)
{
    // Called from the constructor's initialiser list, so it may use only the finished QDialog base
    // and no members of this class.
    auto *box = new QLineEdit(this);
    box->setObjectName(name);
    box->setReadOnly(true);
    return box;
}

void frmConfirmWager::InitArray(qint16 iRows)
{
    // The grid lets go first, because the assignment below frees the array it may still be
    // showing.
    m_grdTeam->SetArray(nullptr);
    // A negative count is treated as 0.
    TeamArray = std::make_unique<Platform::ArrayRows>(std::max<int>(0, iRows), kPickColumns);
    Confirmed = false;
    // -99 stands for no game chosen. These resets are also the outcome when the window is left by
    // the close box.
    ScheduleID = -99;
    HomeTeamID = -99;
    m_iNextRow = 0;
}

void frmConfirmWager::AddRow(const QString &sDateTime, const QString &sGame, const QString &sPick,
                             qint32 lScheduleID, qint32 lHomeTeamID)
{
    // Without a prior InitArray the array has no rows, so even the first pick is one more than
    // announced.
    if (!TeamArray)
        InitArray(0);
    const int row = m_iNextRow;
    TeamArray->SetValue(row, kPickDateTime, sDateTime);
    TeamArray->SetValue(row, kPickGame, sGame);
    TeamArray->SetValue(row, kPickText, sPick.contains(kCrLf) ? sPick : kCrLf + sPick);
    // The IDs are kept as text, which grdTeam_DblClick turns back into numbers.
    TeamArray->SetValue(row, kPickScheduleID, QString::number(lScheduleID));
    TeamArray->SetValue(row, kPickHomeTeamID, QString::number(lHomeTeamID));
    // Counted only once the five cells are written, so a row that raises does not move the
    // position on.
    ++m_iNextRow;
}

void frmConfirmWager::FormatGrid()
{
    if (!TeamArray)
        InitArray(0);
    // The grid gets a bare pointer and TeamArray stays the owner, which is why done and the
    // destructor detach it.
    m_grdTeam->SetArray(TeamArray.get());
    m_grdTeam->SetColumnVisible(kPickScheduleID, false);
    m_grdTeam->SetColumnVisible(kPickHomeTeamID, false);
    m_grdTeam->SetColumnAlignment(kPickDateTime, Qt::AlignHCenter);
    // SetupForm reads these three widths back to work out the width of the grid and the window.
    m_grdTeam->SetColumnWidth(kPickDateTime, kDateTimeWidth);
    m_grdTeam->SetColumnWidth(kPickGame, kGameWidth);
    m_grdTeam->SetColumnWidth(kPickText, kPickWidth);
}

void frmConfirmWager::SetBetTypes(const QStringList &betTypes)
{
    m_betTypes = betTypes;
}

void frmConfirmWager::SetAtRisk(const QString &text)
{
    m_txtAtRisk->setText(text);
}

void frmConfirmWager::SetupForm(bool bMultipleWagers)
{
    // The Bet Type box as wide as the longest bet type (this wager's among them), the others as
    // their texts, whatever face the desktop draws them in.
    ScreenKit::WidenForTexts(*m_txtBetType, m_betTypes + QStringList{m_txtBetType->text()});
    for (QLineEdit *box : {m_txtPlayer, m_txtSeason, m_txtGameDate})
        ScreenKit::WidenForTexts(*box, {box->text()});

    // The Bet Type box must be filled by now, since its exact text decides the layout. A future
    // gets rows about a third as high as the others, 225.5 against 675, in slightly larger type.
    if (m_txtBetType->text() == QLatin1String("Future")) {
        m_grdTeam->SetFontSize(9);
        m_grdTeam->SetRowHeight(225.5);
    } else {
        m_grdTeam->SetFontSize(8.25);
        m_grdTeam->SetRowHeight(675);
    }
    // The grid as wide as its three columns and its scroll bar; the window around it. A column
    // whose texts need more room in the program's font than its design width gets it.
    const int gridTwips = m_grdTeam->ColumnWidth(kPickDateTime) + m_grdTeam->ColumnWidth(kPickGame)
        + m_grdTeam->ColumnWidth(kPickText) + 330;
    // The design width was added up before this step: 1400 + 3400 + 4800 + 330 = 9930. Fitting may
    // widen a column beyond it, so the minimum width below takes the larger of the two.
    for (int column : {kPickDateTime, kPickGame, kPickText})
        m_grdTeam->FitColumnToContents(column);
    m_grdTeam->setMinimumWidth(std::max(Widgets::TwipsToPixelsX(gridTwips, this), m_grdTeam->FittingWidth()));

    // A Mode other than 0 or 1 leaves title and buttons as they are. In review Cancel is only
    // hidden: Esc still runs cmdCancel_Click, and Enter or OK still sets Confirmed.
    if (Mode == 1) {
        setWindowTitle(QStringLiteral("Review Wager"));
        m_cmdOK->setText(QStringLiteral("OK"));
        m_cmdOK->setToolTip(QString());
        m_cmdCancel->hide();
    } else if (Mode == 0) {
        setWindowTitle(QStringLiteral("Confirm Wager"));
        m_cmdOK->setText(QStringLiteral("Confirm"));
        m_cmdOK->setToolTip(QStringLiteral("Confirm the picks"));
        m_cmdCancel->show();
    }

    // Several wagers have no single amount to show, so these go. The list's type is spelled out
    // because labels and boxes are different pointer types and could not be deduced together.
    for (QWidget *amount : std::initializer_list<QWidget *>{m_lblWagerAmt, m_lblWagerDollar, m_lblPayout,
                                                           m_lblPayoutDollar, m_txtWager, m_txtPayout})
        amount->setVisible(!bMultipleWagers);
    // Shown only for a single wager with a text, so SetAtRisk has to come first.
    const bool atRisk = !bMultipleWagers && !m_txtAtRisk->text().isEmpty();
    m_lblAtRisk->setVisible(atRisk);
    m_txtAtRisk->setVisible(atRisk);
    if (atRisk)
        ScreenKit::WidenForTexts(*m_txtAtRisk, {m_txtAtRisk->text()});
    m_countCaption = bMultipleWagers ? QStringLiteral("Total Wagers: ") : QStringLiteral("Total Picks: ");
    m_lblPicksCount->setText(m_countCaption);
    // Comes last, once it is settled which widgets are visible and how wide they must be.
    ScreenKit::SizeFromLayout(*this, QSize(gridTwips + 330, 5400));
}

void frmConfirmWager::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each box shows its text from the start.
    for (QLineEdit *box : {m_txtPlayer, m_txtSeason, m_txtGameDate, m_txtBetType, m_txtWager, m_txtPayout, m_txtAtRisk})
        box->setCursorPosition(0);
    // Built from the stored caption, not from the label's present text, so showing the window
    // again does not add a second number. Three rows give "Total Picks: 3".
    m_lblPicksCount->setText(m_countCaption + QString::number(m_grdTeam->RowCount()));
    m_grdTeam->view()->setFocus();
}

void frmConfirmWager::cmdOK_Click()
{
    // The three handlers each set all three result fields, so nothing is left over from before: OK
    // gives confirmed and no game, Cancel neither, a double-click a game without confirmation.
    Confirmed = true;
    ScheduleID = -99;
    HomeTeamID = -99;
    done(QDialog::Accepted);
}

void frmConfirmWager::cmdCancel_Click()
{
    ScheduleID = -99;
    HomeTeamID = -99;
    Confirmed = false;
    done(QDialog::Rejected);
}

void frmConfirmWager::grdTeam_DblClick()
{
    // With no rows or no current row there is no game to name, and the window stays open.
    if (m_grdTeam->RowCount() == 0 || m_grdTeam->CurrentRow() < 0)
        return;
    // Read before done is called, because done takes the rows away from the grid.
    ScheduleID = Conv::CLng(Conv::Val(m_grdTeam->ColumnText(kPickScheduleID)));
    HomeTeamID = Conv::CLng(Conv::Val(m_grdTeam->ColumnText(kPickHomeTeamID)));
    Confirmed = false;
    done(QDialog::Rejected);
}

void frmConfirmWager::reject()
{
    // Reached by the close box only (the key filter takes Esc): the outcome stays as InitArray set it.
    done(QDialog::Rejected);
}

void frmConfirmWager::done(int result)
{
    // Detach first, then free. Afterwards TeamArray is null, so showing picks again takes a new
    // InitArray, AddRow and FormatGrid; the result fields are untouched for the caller to read.
    m_grdTeam->SetArray(nullptr);
    TeamArray.reset();
    QDialog::done(result);
}

bool frmConfirmWager::eventFilter(QObject *watched, QEvent *event)
{
    // The widget test makes the cast valid, the window test leaves out children that are windows
    // of their own, and the visibility test keeps a key arriving after closing from ending the
    // dialog twice.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this && isVisible()) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Escape:
            cmdCancel_Click();
            // Returning true uses the key up, so QDialog does not act on it as well.
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            cmdOK_Click();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace Corbalt::WagerCommands
