// The scores screen's widgets: the toolbar, the bar with the push button and its message, the
// two boards with their column headers, rows, notices and paging line, the scroll bar, and their
// places in twips.

#include "app/scores/frmScores.h"

#include "app/scores/ScoresLayout.h"
#include "app/scores/ScoresScreenParts.h"
#include "app/screenkit/BoardPaging.h"
#include "app/screenkit/Icons.h"
#include "app/screenkit/KeyedStatusBar.h"
#include "app/screenkit/ScreenControls.h"
#include "app/screenkit/SeasonDateBar.h"
#include "app/screenkit/WindowSize.h"
#include "common/Clock.h"
#include "common/widgets/Twips.h"
#include "controls/hyperlink/HyperlinkLabel.h"
#include "controls/winscroll/WinScroll.h"
#include "platform/pickcontrols/XBLinesScore.h"
#include "platform/pickcontrols/XBOddsScore.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Corbalt::Scores {

namespace {

// The column headers over the rows: left, width and text, as the boards are designed.
const ScreenKit::BoardHeader kHeaders[] = {
    {0, "lblGameDateTimeHeader", 120, 1110, "Game\nDate/Time"},
    {0, "lblTeamsHeader", 1260, 2850, "\nTeams"},
    {0, "lblScoreHeader", 4140, 810, "Final\nScore"},
    {0, "lblPostponedHeader", 4980, 840, "Post-\nponed"},
    {0, "lblNotRegGameHeader", 5850, 840, "Not Reg.\nGame"},
    {0, "lblIgnoreHeader", 6720, 840, "\nIgnore"},
    {1, "lblOddsGameDateHeader", 120, 1110, "\nEvent Date"},
    {1, "lblOddsEntityHeader", 1260, 2400, "\nProposition"},
    {1, "lblOddsWinnerHeader", 3690, 840, "\nWinner"},
};

} // namespace

frmScores::frmScores(ScoresContext context, QWidget *parent)
    : BoardScreen(context.loading, parent),
      m_context(std::move(context))
{
    setObjectName(QStringLiteral("frmScores"));
    setWindowTitle(kTitle);
    setWindowIcon(ScreenKit::Icon(QStringLiteral("scores")));

    m_outerWidth[0] = 7490;
    m_outerWidth[1] = 4495;
    m_frameWidth[0] = 7930;
    m_frameWidth[1] = 4930;
    m_scrollLeft = 7655;

    addTool(QStringLiteral("Save"), QStringLiteral("Save"), QStringLiteral("save"), QStringLiteral("Save scores (Ctrl+S)"));
    addTool(QStringLiteral("Undo"), QStringLiteral("Undo"), QStringLiteral("undo"), QStringLiteral("Undo changes (Ctrl+Z)"));
    addTool(QStringLiteral("FindTeam"), QStringLiteral("Find"), QStringLiteral("sports"), QStringLiteral("Find a team (Ctrl+F)"));
    addTool(QStringLiteral("Find"), QStringLiteral("Payouts"), QStringLiteral("payouts"), QStringLiteral("Go to the payouts page (Ctrl+Y)"));
    addTool(QStringLiteral("Print"), QStringLiteral("Print"), QStringLiteral("print"), QStringLiteral("Print scores (Ctrl+P)"));
    addTool(QStringLiteral("Web"), QStringLiteral("Web"), QStringLiteral("scores"), QStringLiteral("Get scores from the web (Ctrl+W)"));
    addTool(QStringLiteral("About"), QStringLiteral("About"), QStringLiteral("about"), QStringLiteral("About Corbalt"));
    addTool(QStringLiteral("Help"), QStringLiteral("Help"), QStringLiteral("help"), QStringLiteral("Help (Ctrl+H)"));
    addTool(QStringLiteral("Exit"), QStringLiteral("Exit"), QStringLiteral("exit"), QStringLiteral("Exit (Ctrl+Q)"));
    // Nothing chosen yet: nothing to find or download. The payouts screen opens once the
    // program has it.
    m_tools.value(QStringLiteral("FindTeam"))->setEnabled(false);
    m_tools.value(QStringLiteral("Web"))->setEnabled(false);
    m_tools.value(QStringLiteral("Find"))->setEnabled(
        m_context.navigation && m_context.navigation->CanShowScreen(ScreenKit::Navigation::Screen::Payouts));

    buildBoard(QStringLiteral("boardScroll"), QStringLiteral("boardHost"));
    buildHeader();
    buildPage(0);
    buildPage(1);
    m_fra[1]->hide();
    m_chkOddsPostponed = new QCheckBox(QStringLiteral("Event Postponed"), m_boardHost);
    m_chkOddsPostponed->setObjectName(QStringLiteral("chkOddsPostponed"));
    m_chkOddsPostponed->hide();
    // Its change of state, by the clerk or by the board, postpones or restores every proposition.
    connect(m_chkOddsPostponed, &QCheckBox::toggled, this, [this] { chkOddsPostponed_Click(); });
    buildScrollBar();
    m_boardArea->setMinimumSize(Widgets::TwipsToPixelsX(ScreenKit::kBoardFrameLeft + 7930 + 400, this),
                                Widgets::TwipsToPixelsY(4000, this));

    m_oSeason = std::make_unique<CSeason>();
    m_oSchedules = std::make_unique<CSchedules>();
    // Warning is left alone: a warning never stops a save of scores.
    connect(m_oSchedules.get(), &CSchedules::BeforeRecordSave, this, &frmScores::oSchedules_BeforeRecordSave);
    connect(m_oSchedules.get(), &CSchedules::RecordInvalid, this, &frmScores::oSchedules_RecordInvalid);
    connect(m_oSchedules.get(), &CSchedules::RecordSaveComplete, this, &frmScores::oSchedules_RecordSaveComplete);
    connect(m_oSchedules.get(), &CSchedules::RecordChanged, this, &frmScores::oSchedules_RecordChanged);
    connect(m_oSchedules.get(), &CSchedules::Warning, this, &frmScores::oSchedules_Warning);

    // Keys, the wheel over the rows and clicks on the frames all come through the one filter (the
    // calendar's focus is the bar's).
    qApp->installEventFilter(this);
    ScreenKit::SizeFromLayout(*this, QSize(kDesignWidth, kDesignHeight));
}

frmScores::~frmScores()
{
    // The rows die with the widget after this part of the screen is gone, and a box that loses the
    // focus then commits its entry: nothing of theirs may reach this screen any more.
    for (Platform::XBLinesScore *row : std::as_const(m_linesRows))
        row->disconnect(this);
    for (Platform::XBOddsScore *row : std::as_const(m_oddsRows))
        row->disconnect(this);
}

void frmScores::buildHeader()
{
    ScreenKit::SeasonDateBar *bar = m_bar;
    // The stored caption doubles the ampersand so that it shows as one.
    m_lblMessage = new QLabel(QStringLiteral("Scores must be provided for the full game & each half "), bar);
    m_lblMessage->setObjectName(QStringLiteral("lblMessage"));
    m_lblMessage->setTextFormat(Qt::PlainText);
    m_cmdPushToFull = new QPushButton(QStringLiteral("Push To Full Game"), bar);
    m_cmdPushToFull->setObjectName(QStringLiteral("cmdPushToFull"));
    connect(m_cmdPushToFull, &QPushButton::clicked, this, &frmScores::cmdPushToFull_Click);
    m_lblMessage->hide();
    m_cmdPushToFull->hide();
    QGridLayout *grid = bar->Grid();
    grid->addWidget(m_cmdPushToFull, 1, 5);
    grid->addWidget(m_lblMessage, 2, 1, 1, 5);
    grid->setColumnStretch(5, 0);
    grid->setColumnStretch(6, 1);
    setTabOrder(m_cboPeriod, m_cmdPushToFull);
}

void frmScores::buildPage(int i)
{
    ScreenKit::BoardScreen::buildPage(i, i == 0 ? QStringLiteral("Scores") : QStringLiteral("Proposition Result"), kHeaders,
                                      [this, i] {
                                          if (i == 0)
                                              linesRow(1);
                                          else
                                              oddsRow(1);
                                      });
}

void frmScores::placePageExtras(int i)
{
    if (i == 1) {
        // Beside the propositions frame: 80 under its top, 100 right of its right edge.
        const int width = int(Widgets::PixelsToTwipsX(m_chkOddsPostponed->sizeHint().width(), this)) + 60;
        placeTwips(m_chkOddsPostponed, ScreenKit::kBoardFrameLeft + m_frameWidth[1] + 100, 80, width, 300);
    }
    m_boardHost->setMinimumHeight(Widgets::TwipsToPixelsY(std::max(m_frameHeight[0], m_frameHeight[1]), this));
}

void frmScores::placeRows(int i)
{
    placeTwips(m_picInner[i], -10, -10 + m_innerTop[i], m_outerWidth[i], std::max(m_innerHeight[i], 0));
    const int rowHeight = i == 0 ? kGamesRowHeight : kPropositionsRowHeight;
    if (i == 0) {
        for (Platform::XBLinesScore *row : std::as_const(m_linesRows))
            placeTwips(row, 10, 10 + (row->Index() - 1) * rowHeight, Platform::XBLinesScore::kRowWidth, rowHeight);
    } else {
        for (Platform::XBOddsScore *row : std::as_const(m_oddsRows))
            placeTwips(row, 10, 10 + (row->Index() - 1) * rowHeight, Platform::XBOddsScore::kRowWidth, rowHeight);
    }
}

Platform::XBLinesScore *frmScores::LinesRow(int index) const
{
    return index >= 1 && index <= m_linesRows.size() ? m_linesRows.at(index - 1) : nullptr;
}

Platform::XBOddsScore *frmScores::OddsRow(int index) const
{
    return index >= 1 && index <= m_oddsRows.size() ? m_oddsRows.at(index - 1) : nullptr;
}

Platform::XBLinesScore *frmScores::linesRow(int index)
{
    while (m_linesRows.size() < index) {
        auto *row = new Platform::XBLinesScore(int(m_linesRows.size()) + 1, m_picInner[0]);
        row->setProperty("Tag", QStringLiteral("Score"));
        connect(row, &Platform::XBLinesScore::PostponedClick, this, &frmScores::xbLinesScore_PostponedClick);
        connect(row, &Platform::XBLinesScore::IgnoreWebClick, this, &frmScores::xbLinesScore_IgnoreWebClick);
        connect(row, &Platform::XBLinesScore::NotRegGameClick, this, &frmScores::xbLinesScore_NotRegGameClick);
        connect(row, &Platform::XBLinesScore::AwayScoreValidate, this,
                [this](int index, const QString &field, bool &) { xbLinesScore_ScoreValidate(index, field); });
        connect(row, &Platform::XBLinesScore::HomeScoreValidate, this,
                [this](int index, const QString &field, bool &) { xbLinesScore_ScoreValidate(index, field); });
        row->hide();
        // Tab goes down the page row by row, each row's entries in their order.
        if (!m_linesRows.isEmpty()) {
            QWidget *previous = m_linesRows.last()->TabStops().last();
            for (QWidget *stop : row->TabStops()) {
                setTabOrder(previous, stop);
                previous = stop;
            }
        }
        m_linesRows.append(row);
    }
    return m_linesRows.at(index - 1);
}

Platform::XBOddsScore *frmScores::oddsRow(int index)
{
    while (m_oddsRows.size() < index) {
        auto *row = new Platform::XBOddsScore(int(m_oddsRows.size()) + 1, m_picInner[1]);
        row->setProperty("Tag", QStringLiteral("Score"));
        connect(row, &Platform::XBOddsScore::PropWinnerClick, this, &frmScores::xbOddsScore_PropWinnerClick);
        row->hide();
        m_oddsRows.append(row);
    }
    return m_oddsRows.at(index - 1);
}

} // namespace Corbalt::Scores
