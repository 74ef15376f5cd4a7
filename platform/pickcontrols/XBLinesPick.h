#pragma once

#include "platform/pickcontrols/PickRows.h"

#include <QFrame>

#include <functional>
#include <initializer_list>

class QLineEdit;
class QToolButton;

namespace Corbalt::Platform {

class PickCell;

// One game of the lines board: date and time, the two teams, and the money line, spread and
// over/under cells of each side (a third money cell for the draw when ties are allowed). A click
// toggles the cell before the row tells of it, and each pair (the money cells, the spreads, the
// totals) holds one selection at most: choosing one side clears the other without a second
// event. The buy-points buttons show as AllowLineBuyPoints and AllowOUBuyPoints say, with a
// button to drop points once bought; the lines can be changed on the row only with
// AllowOnTheFlyLineChange. AmountsVisible adds an amount box and its payout to each part (the
// multiple straight wagers), priced by the screen's payout function; OrdersVisible shows the
// order boxes. The row knows nothing of the book: LineOdd and ActiveConnection are only kept.
class XBLinesPick final : public QFrame, public LinesPickValues
{
    Q_OBJECT

public:
    // Widths and heights in twips: the board's columns and a row of each kind.
    static constexpr int kRowWidth = 10670;
    static constexpr int kRowHeight = 850;
    static constexpr int kTallRowHeight = 1420;

    // The payout of an amount on a part of the row, as text; the screen prices it.
    using PayoutFunction = std::function<QString(const ILinesPickRow &row, PickPart part, const QString &amount)>;

    explicit XBLinesPick(int index, QWidget *parent = nullptr);

    void SetPayoutFunction(PayoutFunction payout) { m_payout = std::move(payout); }

    // What a click on a cell does (the mouse and the space bar come here).
    void ClickAwayMoney();
    void ClickHomeMoney();
    void ClickTieMoney();
    void ClickAway();
    void ClickHome();
    void ClickOver();
    void ClickUnder();
    // An amount typed into a part's box: true when it was taken.
    bool EnterAmount(PickPart part, const QString &text);
    // An order number typed into a part's box.
    void EnterOrder(PickPart part, const QString &text);
    // New lines from the row's line editor; bAllPlayers as the clerk chose (the screen may read it).
    struct Lines
    {
        QString awayLine, homeLine, vigLineAway, vigLineHome, moneyLineAway, moneyLineHome, moneyLineTie, overAmt,
            underAmt, vigOver, vigUnder;
    };
    Lines CurrentLines() const;
    void ChangeLines(const Lines &lines, bool bAllPlayers);

    QSize sizeHint() const override;

signals:
    void AwayMoneyClick(int index);
    void HomeMoneyClick(int index);
    void TieMoneyClick(int index);
    void AwayClick(int index);
    void HomeClick(int index);
    void OverClick(int index);
    void UnderClick(int index);
    void MoneyOrderChange(int index);
    void LineOrderChange(int index);
    void OUOrderChange(int index);
    void MoneyWagerAmtValidate(int index, short &cancel);
    void LineWagerAmtValidate(int index, short &cancel);
    void OUWagerAmtValidate(int index, short &cancel);
    void LineBuyPointsClick(int index);
    void OUBuyPointsClick(int index);
    void ClearLineBuyPoints(int index);
    void ClearOUBuyPoints(int index);
    void LinesUpdated(int index, bool &bAllPlayers);
    void HelpRequest(int index);

protected:
    void Changed() override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct PartBoxes
    {
        QLineEdit *order = nullptr;
        QLineEdit *amount = nullptr;
        PickCell *payout = nullptr;
    };
    enum class Cell { AwayMoney, HomeMoney, TieMoney, Away, Home, Over, Under };
    qint16 cellState(Cell cell) const;
    void setCellState(Cell cell, qint16 state);
    void clickCell(Cell cell, std::initializer_list<Cell> pair, void (XBLinesPick::*raise)(int));
    void refresh();
    void arrange();
    void editLines();
    PartBoxes &boxes(PickPart part) { return m_parts[static_cast<int>(part)]; }

    PickCell *m_date;
    PickCell *m_time;
    PickCell *m_awayTeam;
    PickCell *m_homeTeam;
    PickCell *m_awayMoney;
    PickCell *m_homeMoney;
    PickCell *m_tieMoney;
    PickCell *m_away;
    PickCell *m_home;
    PickCell *m_over;
    PickCell *m_under;
    QToolButton *m_buyLine;
    QToolButton *m_clearLine;
    QToolButton *m_buyTotal;
    QToolButton *m_clearTotal;
    QToolButton *m_editLines;
    PartBoxes m_parts[3];
    PayoutFunction m_payout;
    bool m_refreshing = false;
};

} // namespace Corbalt::Platform
