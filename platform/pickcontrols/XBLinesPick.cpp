/*
 * Shows one game of the lines board and turns clicks and typed amounts into stored values and
 * signals. The values live in the LinesPickValues base: its setters for texts, numbers and flags
 * call Changed, which runs refresh to write them into the cells and then arrange to place the
 * widgets. User input goes the other way, through clickCell, EnterAmount and EnterOrder, which
 * store first and signal afterwards, so a handler can read the finished state from the row.
 * m_refreshing keeps a value set during a refresh from starting another one.
 */
#include "platform/pickcontrols/XBLinesPick.h"

#include "common/widgets/Twips.h"
#include "platform/pickcontrols/AmountText.h"
#include "platform/pickcontrols/LineChangeDialog.h"
#include "platform/pickcontrols/PickCell.h"

#include <QApplication>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace Corbalt::Platform {

namespace {

// The board's columns (twips from the row's left), as the lines board's headers stand.
constexpr int kTimeLeft = 0, kTimeWidth = 1320;
// Each column starts where the one before it ends: 1320 + 3360 = 4680, 4680 + 1140 = 5820, 5820 +
// 2160 = 7980. A changed width moves every left after it.
constexpr int kTeamsLeft = 1320, kTeamsWidth = 3360;
constexpr int kMoneyLeft = 4680, kMoneyWidth = 1140;
constexpr int kSpreadLeft = 5820, kSpreadWidth = 2160;
constexpr int kTotalLeft = 7980, kTotalWidth = 2670;
// With ties the money line spans the three columns: a cell per side and one for the draw.
constexpr int kTieCellWidth = 2900;
constexpr int kSideButton = 330; // a buy-points or order box beside the cells
constexpr int kPad = 30;
constexpr int kLineHeight = 365; // one side's line of cells
constexpr int kFirstLineTop = 45;

// A blank line counts as off, and so does "off" in any case or with spaces around it.
bool isOff(const QString &line)
{
    const QString trimmed = line.trimmed();
    return trimmed.isEmpty() || trimmed.compare(QLatin1String("OFF"), Qt::CaseInsensitive) == 0;
}

// "-3" with vig "-110" becomes "-3 (-110)". An off line is returned without its vig, so that isOff
// still recognises the result.
QString withVig(const QString &line, const QString &vig, bool applyVig)
{
    if (isOff(line))
        return line.trimmed();
    // Both texts go into one arg call, so a percent sign in the first is not taken for a place
    // marker.
    return applyVig && !vig.trimmed().isEmpty() ? QStringLiteral("%1 (%2)").arg(line.trimmed(), vig.trimmed())
                                                 : line.trimmed();
}

QToolButton *sideButton(const QString &text, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(false);
    button->setFocusPolicy(Qt::NoFocus); // the mouse buys points; Tab walks the cells and boxes
    return button;
}

} // namespace

XBLinesPick::XBLinesPick(int index, QWidget *parent)
    : QFrame(parent)
    , LinesPickValues(index)
{
    // The base constructor writes its fields directly and does not call Changed, so no refresh
    // runs before the widgets exist.
    setObjectName(QStringLiteral("XBLinesPick%1").arg(index));
    setAutoFillBackground(true);
    setFrameShape(QFrame::NoFrame);

    const auto textCell = [this](Qt::Alignment alignment) {
        auto *cell = new PickCell(false, this);
        cell->SetAlignment(alignment | Qt::AlignVCenter);
        return cell;
    };
    m_date = textCell(Qt::AlignLeft);
    m_time = textCell(Qt::AlignLeft);
    m_awayTeam = textCell(Qt::AlignLeft);
    m_homeTeam = textCell(Qt::AlignLeft);
    m_awayTeam->setObjectName(QStringLiteral("AwayTeam"));
    m_homeTeam->setObjectName(QStringLiteral("HomeTeam"));

    // The cell is wired to the public click method, so a mouse click and a call from code take the
    // same path.
    const auto pickCell = [this](const char *name, void (XBLinesPick::*click)()) {
        auto *cell = new PickCell(true, this);
        cell->setObjectName(QLatin1String(name));
        connect(cell, &PickCell::Clicked, this, click);
        return cell;
    };
    m_awayMoney = pickCell("AwayMoney", &XBLinesPick::ClickAwayMoney);
    m_homeMoney = pickCell("HomeMoney", &XBLinesPick::ClickHomeMoney);
    m_tieMoney = pickCell("TieMoney", &XBLinesPick::ClickTieMoney);
    m_away = pickCell("Away", &XBLinesPick::ClickAway);
    m_home = pickCell("Home", &XBLinesPick::ClickHome);
    m_over = pickCell("Over", &XBLinesPick::ClickOver);
    m_under = pickCell("Under", &XBLinesPick::ClickUnder);

    m_buyLine = sideButton(QStringLiteral("+"), QStringLiteral("Buy points on the spread"), this);
    m_clearLine = sideButton(QStringLiteral("x"), QStringLiteral("Clear the points bought on the spread"), this);
    m_buyTotal = sideButton(QStringLiteral("+"), QStringLiteral("Buy points on the total"), this);
    m_clearTotal = sideButton(QStringLiteral("x"), QStringLiteral("Clear the points bought on the total"), this);
    m_editLines = sideButton(QStringLiteral("..."), QStringLiteral("Change the lines of this game"), this);
    m_buyLine->setObjectName(QStringLiteral("BuyLinePoints"));
    m_clearLine->setObjectName(QStringLiteral("ClearLinePoints"));
    m_buyTotal->setObjectName(QStringLiteral("BuyOUPoints"));
    m_clearTotal->setObjectName(QStringLiteral("ClearOUPoints"));
    m_editLines->setObjectName(QStringLiteral("EditLines"));
    connect(m_buyLine, &QToolButton::clicked, this, [this] { emit LineBuyPointsClick(Index()); });
    connect(m_clearLine, &QToolButton::clicked, this, [this] { emit ClearLineBuyPoints(Index()); });
    connect(m_buyTotal, &QToolButton::clicked, this, [this] { emit OUBuyPointsClick(Index()); });
    connect(m_clearTotal, &QToolButton::clicked, this, [this] { emit ClearOUBuyPoints(Index()); });
    connect(m_editLines, &QToolButton::clicked, this, &XBLinesPick::editLines);

    static const char *const partNames[] = {"Money", "Line", "OU"};
    for (int i = 0; i < 3; ++i) {
        // The index doubles as the PickPart, so partNames here and the arrays in refresh must keep
        // the order money line, spread, total.
        const auto part = static_cast<PickPart>(i);
        PartBoxes &box = m_parts[i];
        box.order = new QLineEdit(this);
        box.order->setObjectName(QStringLiteral("%1Order").arg(QLatin1String(partNames[i])));
        box.order->setValidator(new QIntValidator(0, 99, box.order));
        box.order->setAlignment(Qt::AlignCenter);
        box.order->setToolTip(QStringLiteral("Order"));
        // textEdited fires for typing but not for setText, so the number written by refresh does
        // not come back as an entry.
        connect(box.order, &QLineEdit::textEdited, this, [this, part](const QString &text) { EnterOrder(part, text); });
        box.amount = new QLineEdit(this);
        box.amount->setObjectName(QStringLiteral("%1WagerAmt").arg(QLatin1String(partNames[i])));
        box.amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box.amount->setPlaceholderText(QStringLiteral("Wager"));
        // The amount is taken when the edit is finished, not at each key, so a half-typed number
        // is not priced.
        connect(box.amount, &QLineEdit::editingFinished, this, [this, part] {
            if (!EnterAmount(part, boxes(part).amount->text())) {
                QApplication::beep();
                refresh(); // the box shows the amount taken before
            }
        });
        box.payout = new PickCell(false, this);
        box.payout->setObjectName(QStringLiteral("%1Payout").arg(QLatin1String(partNames[i])));
        box.payout->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Tab walks a row as it reads: the money line, the spread, the total, each side in turn.
    setTabOrder(m_awayMoney, m_homeMoney);
    setTabOrder(m_homeMoney, m_tieMoney);
    setTabOrder(m_tieMoney, m_away);
    setTabOrder(m_away, m_home);
    setTabOrder(m_home, m_over);
    setTabOrder(m_over, m_under);
    // Needs all the children made above; it also gives them their first places.
    refresh();
}

QSize XBLinesPick::sizeHint() const
{
    // The taller height makes room for the line of wager and payout boxes.
    return {Widgets::TwipsToPixelsX(kRowWidth, this),
            Widgets::TwipsToPixelsY(AmountsVisible() ? kTallRowHeight : kRowHeight, this)};
}

void XBLinesPick::Changed()
{
    // Hiding a box that has the focus can finish its edit and set a value in the middle of
    // refresh; the flag stops that from starting a nested one.
    if (!m_refreshing)
        refresh();
}

void XBLinesPick::refresh()
{
    m_refreshing = true;
    QPalette pal = palette();
    const QColor row = ColourFromBgr(BackColor());
    pal.setColor(QPalette::Window, row);
    setPalette(pal);
    // A negative side colour, such as kRowColour, takes the row's colour.
    const QColor away = AwayBackColor() < 0 ? row : ColourFromBgr(AwayBackColor());
    const QColor home = HomeBackColor() < 0 ? row : ColourFromBgr(HomeBackColor());

    m_date->SetText(GameDate());
    m_time->SetText(GameTime());
    // Rotation "101" and name "Lions" give "101 Lions"; with a blank rotation the name stands
    // alone, without a leading space.
    const auto team = [](const QString &rotation, const QString &name) {
        return rotation.trimmed().isEmpty() ? name.trimmed() : rotation.trimmed() + QLatin1Char(' ') + name.trimmed();
    };
    m_awayTeam->SetText(team(RotAway(), AwayTeam()));
    m_homeTeam->SetText(team(RotHome(), HomeTeam()));
    m_awayTeam->setToolTip(InfoAway());
    m_homeTeam->setToolTip(InfoHome());
    for (PickCell *cell : {m_date, m_time})
        cell->SetBackground(row);
    m_awayTeam->SetBackground(away);
    m_homeTeam->SetBackground(home);

    // A state other than 1 shows as not chosen. A cell whose line is off is disabled, so it takes
    // neither the mouse nor the space bar.
    const auto cell = [](PickCell *c, const QString &text, qint16 selected, const QColor &colour) {
        c->SetText(text);
        c->SetSelected(selected == 1);
        c->SetBackground(colour);
        c->setEnabled(!isOff(text));
    };
    cell(m_awayMoney, MoneyLineAway().trimmed(), AwayMoneySelected(), away);
    cell(m_homeMoney, MoneyLineHome().trimmed(), HomeMoneySelected(), home);
    // An off draw line leaves the cell blank instead of reading "Draw OFF".
    cell(m_tieMoney, isOff(MoneyLineTie()) ? QString() : QStringLiteral("Draw %1").arg(MoneyLineTie().trimmed()),
         TieMoneySelected(), row);
    m_tieMoney->setEnabled(!isOff(MoneyLineTie()));
    cell(m_away, withVig(AwayLine(), VigLineAway(), ApplyVig()), AwaySelected(), away);
    cell(m_home, withVig(HomeLine(), VigLineHome(), ApplyVig()), HomeSelected(), home);
    // "45.5" with vig "-110" becomes "o45.5 (-110)". An off amount gets no prefix: "oOFF" would
    // pass isOff and leave the cell enabled.
    const auto total = [this](const QString &prefix, const QString &amount, const QString &vig) {
        return isOff(amount) ? amount.trimmed() : prefix + withVig(amount, vig, ApplyVig());
    };
    cell(m_over, total(QStringLiteral("o"), OverAmt(), VigOver()), OverSelected(), away);
    cell(m_under, total(QStringLiteral("u"), UnderAmt(), VigUnder()), UnderSelected(), home);
    m_tieMoney->setVisible(TiesAllowed());

    m_buyLine->setVisible(AllowLineBuyPoints());
    // Clearing is offered once there are bought points to clear. With ties arrange hides these
    // buttons again, whatever is set here.
    m_clearLine->setVisible(AllowLineBuyPoints() && LinePointsBought());
    m_buyTotal->setVisible(AllowOUBuyPoints());
    m_clearTotal->setVisible(AllowOUBuyPoints() && OUPointsBought());
    m_editLines->setVisible(AllowOnTheFlyLineChange());

    // Order 0 means none and shows as an empty box.
    const QString orders[] = {MoneyLineOrder() ? QString::number(MoneyLineOrder()) : QString(),
                              LineOrder() ? QString::number(LineOrder()) : QString(),
                              OUOrder() ? QString::number(OUOrder()) : QString()};
    const QString amounts[] = {MoneyWagerAmt(), LineWagerAmt(), OUWagerAmt()};
    const QString payouts[] = {MoneyPayout(), LinePayout(), OUPayout()};
    for (int i = 0; i < 3; ++i) {
        PartBoxes &box = m_parts[i];
        box.order->setVisible(OrdersVisible());
        // The box being typed in is left alone. Otherwise a typed "0" would vanish at once and
        // "05" would turn into "5" under the cursor.
        if (box.order->text() != orders[i] && !box.order->hasFocus())
            box.order->setText(orders[i]);
        box.amount->setVisible(AmountsVisible());
        box.payout->setVisible(AmountsVisible());
        // There is no focus test here: after Return the box still has the focus and must change to
        // the amount as EnterAmount stored it.
        if (box.amount->text() != amounts[i])
            box.amount->setText(amounts[i]);
        box.payout->SetText(payouts[i]);
        box.payout->SetBackground(row);
    }
    // Must follow the setVisible calls above, because with ties arrange hides some of what they
    // have just shown.
    arrange();
    m_refreshing = false;
}

void XBLinesPick::arrange()
{
    const auto place = [this](QWidget *w, int left, int top, int width, int height) {
        const int x = Widgets::TwipsToPixelsX(left, this);
        const int y = Widgets::TwipsToPixelsY(top, this);
        // Converts the far edge and subtracts, as EntryRow::place does, so that adjoining cells
        // meet in pixels too.
        w->setGeometry(x, y, Widgets::TwipsToPixelsX(left + width, this) - x,
                       Widgets::TwipsToPixelsY(top + height, this) - y);
    };
    const int line1 = kFirstLineTop;
    // The second line starts at 45 + 365 + 30 = 440, which puts the amount line at 440 + 365 + 60
    // = 865.
    const int line2 = kFirstLineTop + kLineHeight + kPad;
    place(m_date, kTimeLeft + kPad, line1, kTimeWidth - 2 * kPad, kLineHeight);
    place(m_time, kTimeLeft + kPad, line2, kTimeWidth - 2 * kPad, kLineHeight);
    // The edit button takes its room from the team names: 3300 twips without it, 2940 with it.
    const int teamsWidth = kTeamsWidth - 2 * kPad - (AllowOnTheFlyLineChange() ? kSideButton + kPad : 0);
    place(m_awayTeam, kTeamsLeft + kPad, line1, teamsWidth, kLineHeight);
    place(m_homeTeam, kTeamsLeft + kPad, line2, teamsWidth, kLineHeight);
    place(m_editLines, kTeamsLeft + kTeamsWidth - kPad - kSideButton, line1, kSideButton, 2 * kLineHeight + kPad);

    // An order box shifts the cells beside it by 330 + 30 = 360 twips. The boxes are placed even
    // when hidden, but then take no room.
    const int order = OrdersVisible() ? kSideButton + kPad : 0;
    // The amount line: the money line's amount reaches back under the teams, where the line has
    // room; with ties it spans the three money cells.
    const int amountTop = line2 + kLineHeight + 2 * kPad;
    for (int i = 0; i < 3; ++i) {
        const int left = i == 0 ? kMoneyLeft : i == 1 ? kSpreadLeft : kTotalLeft;
        place(m_parts[i].order, left + kPad, line1, kSideButton, 2 * kLineHeight + kPad);
        int amountLeft = left;
        int width = i == 0 ? kMoneyWidth : i == 1 ? kSpreadWidth : kTotalWidth;
        if (i == 0) {
            // Starts at 4680 - 1140 = 3540. Without ties the width of 2280 ends at the spread
            // column, 5820; with ties it is 7000 and ends at 10540.
            amountLeft = kMoneyLeft - kMoneyWidth;
            width = TiesAllowed() ? kMoneyWidth + 2 * kTieCellWidth + 2 * kPad : 2 * kMoneyWidth;
        }
        // The amount gets 11/20 of the width left after three pads and the payout the rest: for
        // the spread, 2070 splits into 1138 and 932. Multiplying first keeps the integer division
        // from giving zero.
        const int amountWidth = (width - 3 * kPad) * 11 / 20;
        place(m_parts[i].amount, amountLeft + kPad, amountTop, amountWidth, kLineHeight + 60);
        place(m_parts[i].payout, amountLeft + 2 * kPad + amountWidth, amountTop, width - 3 * kPad - amountWidth,
              kLineHeight + 60);
    }
    if (TiesAllowed()) {
        const int left = kMoneyLeft + kPad + order;
        place(m_awayMoney, left, line1, kTieCellWidth, kLineHeight);
        place(m_homeMoney, left, line2, kTieCellWidth, kLineHeight);
        // The draw cell is as tall as both side cells together, 2 * 365 + 30 = 760. Without order
        // boxes it ends at 4680 + 30 + 2900 + 30 + 2900 = 10540, in line with the payout below.
        place(m_tieMoney, left + kTieCellWidth + kPad, line1, kTieCellWidth, 2 * kLineHeight + kPad);
    } else {
        place(m_awayMoney, kMoneyLeft + kPad + order, line1, kMoneyWidth - 2 * kPad - order, kLineHeight);
        place(m_homeMoney, kMoneyLeft + kPad + order, line2, kMoneyWidth - 2 * kPad - order, kLineHeight);
    }
    const auto pair = [&](PickCell *first, PickCell *second, QToolButton *buy, QToolButton *clear, int left,
                          int width, bool buying) {
        // The spread's cells are 2100 twips wide on their own and 1380 with both the order box and
        // the buy button.
        const int cells = width - 2 * kPad - order - (buying ? kSideButton + kPad : 0);
        place(first, left + kPad + order, line1, cells, kLineHeight);
        place(second, left + kPad + order, line2, cells, kLineHeight);
        // Buy stands on the first line and clear on the second, in one column at the right edge,
        // so clear needs no width of its own.
        place(buy, left + width - kPad - kSideButton, line1, kSideButton, kLineHeight);
        place(clear, left + width - kPad - kSideButton, line2, kSideButton, kLineHeight);
    };
    pair(m_away, m_home, m_buyLine, m_clearLine, kSpreadLeft, kSpreadWidth, AllowLineBuyPoints());
    pair(m_over, m_under, m_buyTotal, m_clearTotal, kTotalLeft, kTotalWidth, AllowOUBuyPoints());
    // With ties the spread and total columns give way to the money line.
    for (QWidget *w : {static_cast<QWidget *>(m_away), static_cast<QWidget *>(m_home), static_cast<QWidget *>(m_over),
                       static_cast<QWidget *>(m_under)})
        w->setVisible(!TiesAllowed());
    // The money line's order, amount and payout boxes stay as refresh set them, because that part
    // is the one left with ties.
    if (TiesAllowed()) {
        for (QToolButton *b : {m_buyLine, m_clearLine, m_buyTotal, m_clearTotal})
            b->setVisible(false);
        for (int i = 1; i < 3; ++i) {
            m_parts[i].order->setVisible(false);
            m_parts[i].amount->setVisible(false);
            m_parts[i].payout->setVisible(false);
        }
    }
}

void XBLinesPick::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    arrange();
}

void XBLinesPick::keyPressEvent(QKeyEvent *event)
{
    // Reached when the focused child does not use the key, so help opens for the row that holds
    // the focus.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        emit HelpRequest(Index());
        return;
    }
    QFrame::keyPressEvent(event);
}

qint16 XBLinesPick::cellState(Cell cell) const
{
    switch (cell) {
    case Cell::AwayMoney: return AwayMoneySelected();
    case Cell::HomeMoney: return HomeMoneySelected();
    case Cell::TieMoney: return TieMoneySelected();
    case Cell::Away: return AwaySelected();
    case Cell::Home: return HomeSelected();
    case Cell::Over: return OverSelected();
    case Cell::Under: return UnderSelected();
    }
    return 0;
}

// Goes through the public setters, so each change also refreshes the row.
void XBLinesPick::setCellState(Cell cell, qint16 state)
{
    switch (cell) {
    case Cell::AwayMoney: SetAwayMoneySelected(state); break;
    case Cell::HomeMoney: SetHomeMoneySelected(state); break;
    case Cell::TieMoney: SetTieMoneySelected(state); break;
    case Cell::Away: SetAwaySelected(state); break;
    case Cell::Home: SetHomeSelected(state); break;
    case Cell::Over: SetOverSelected(state); break;
    case Cell::Under: SetUnderSelected(state); break;
    }
}

// Each click turns the cell over first, clears the other cells of its pair when it chose, and
// only then tells the screen, which reads the state.
void XBLinesPick::clickCell(Cell cell, std::initializer_list<Cell> pair, void (XBLinesPick::*raise)(int))
{
    // A state other than 1 counts as not chosen, so the click chooses it.
    const qint16 chosen = cellState(cell) == 1 ? 0 : 1;
    setCellState(cell, chosen);
    // With Home chosen, a click on Away sets Away to 1 and Home to 0 and raises AwayClick alone.
    // The cleared cell raises nothing, so the handler has to read its state from the row. Taking a
    // choice back leaves the others as they are.
    if (chosen) {
        for (Cell other : pair)
            setCellState(other, 0);
    }
    // raise points to a signal of this class, and calling it through the pointer emits it.
    emit(this->*raise)(Index());
}

void XBLinesPick::ClickAwayMoney()
{
    clickCell(Cell::AwayMoney, {Cell::HomeMoney, Cell::TieMoney}, &XBLinesPick::AwayMoneyClick);
}

void XBLinesPick::ClickHomeMoney()
{
    clickCell(Cell::HomeMoney, {Cell::AwayMoney, Cell::TieMoney}, &XBLinesPick::HomeMoneyClick);
}

void XBLinesPick::ClickTieMoney()
{
    // Called from code, this does nothing on a row without ties, where the draw cell is hidden.
    if (TiesAllowed())
        clickCell(Cell::TieMoney, {Cell::AwayMoney, Cell::HomeMoney}, &XBLinesPick::TieMoneyClick);
}

void XBLinesPick::ClickAway()
{
    clickCell(Cell::Away, {Cell::Home}, &XBLinesPick::AwayClick);
}

void XBLinesPick::ClickHome()
{
    clickCell(Cell::Home, {Cell::Away}, &XBLinesPick::HomeClick);
}

void XBLinesPick::ClickOver()
{
    clickCell(Cell::Over, {Cell::Under}, &XBLinesPick::OverClick);
}

void XBLinesPick::ClickUnder()
{
    clickCell(Cell::Under, {Cell::Over}, &XBLinesPick::UnderClick);
}

// Returns false for a text that PlainAmount refuses, with nothing stored and no signal raised. An
// empty amount that it accepts clears both the wager and the payout.
bool XBLinesPick::EnterAmount(PickPart part, const QString &text)
{
    bool ok = false;
    const QString amount = PlainAmount(text, &ok);
    if (!ok)
        return false;
    // The payout is worked out before the new amount is stored: the function gets the amount as an
    // argument, while the row it is given still holds the old one. With no function set the payout
    // stays empty.
    const QString payout = amount.isEmpty() || !m_payout ? QString() : m_payout(*this, part, amount);
    short cancel = 0;
    switch (part) {
    case PickPart::MoneyLine:
        // Amount and payout are both in the row before the signal, so a handler adding up wagers
        // sees the new pair.
        SetMoneyWagerAmt(amount);
        SetMoneyPayout(payout);
        emit MoneyWagerAmtValidate(Index(), cancel);
        break;
    case PickPart::Spread:
        SetLineWagerAmt(amount);
        SetLinePayout(payout);
        emit LineWagerAmtValidate(Index(), cancel);
        break;
    case PickPart::Total:
        SetOUWagerAmt(amount);
        SetOUPayout(payout);
        emit OUWagerAmtValidate(Index(), cancel);
        break;
    }
    return true;
}

void XBLinesPick::EnterOrder(PickPart part, const QString &text)
{
    // toInt gives 0 for an empty text, so clearing the box means no order. The box's validator
    // limits typing to two digits, well inside qint16.
    const qint16 order = static_cast<qint16>(text.trimmed().toInt());
    switch (part) {
    case PickPart::MoneyLine:
        // This refreshes the row while the user is still typing; the focus test in refresh
        // protects the box.
        SetMoneyLineOrder(order);
        emit MoneyOrderChange(Index());
        break;
    case PickPart::Spread:
        SetLineOrder(order);
        emit LineOrderChange(Index());
        break;
    case PickPart::Total:
        SetOUOrder(order);
        emit OUOrderChange(Index());
        break;
    }
}

XBLinesPick::Lines XBLinesPick::CurrentLines() const
{
    // Filled by position: the order must match the members of Lines and the indexes in
    // LineChangeDialog.
    return {AwayLine(),      HomeLine(),      VigLineAway(), VigLineHome(), MoneyLineAway(), MoneyLineHome(),
            MoneyLineTie(),  OverAmt(),       UnderAmt(),    VigOver(),     VigUnder()};
}

void XBLinesPick::ChangeLines(const Lines &lines, bool bAllPlayers)
{
    // With the permission off the call changes nothing and raises no signal.
    if (!AllowOnTheFlyLineChange())
        return;
    // Each setter refreshes the row, so for a moment it shows new lines beside old ones.
    // LinesUpdated comes after the last of them, when the set is complete.
    SetAwayLine(lines.awayLine);
    SetHomeLine(lines.homeLine);
    SetVigLineAway(lines.vigLineAway);
    SetVigLineHome(lines.vigLineHome);
    SetMoneyLineAway(lines.moneyLineAway);
    SetMoneyLineHome(lines.moneyLineHome);
    SetMoneyLineTie(lines.moneyLineTie);
    SetOverAmt(lines.overAmt);
    SetUnderAmt(lines.underAmt);
    SetVigOver(lines.vigOver);
    SetVigUnder(lines.vigUnder);
    // bAllPlayers is only passed on; this row changes in the same way for either value.
    emit LinesUpdated(Index(), bAllPlayers);
}

void XBLinesPick::editLines()
{
    // The dialog works on a copy of the lines, so Cancel leaves the row untouched. OK goes through
    // ChangeLines and raises LinesUpdated even if no text was altered.
    LineChangeDialog dialog(CurrentLines(), TiesAllowed(), this);
    dialog.setWindowTitle(QStringLiteral("%1 at %2").arg(AwayTeam().trimmed(), HomeTeam().trimmed()));
    if (dialog.exec() == QDialog::Accepted)
        ChangeLines(dialog.Result(), dialog.AllPlayers());
}

} // namespace Corbalt::Platform
