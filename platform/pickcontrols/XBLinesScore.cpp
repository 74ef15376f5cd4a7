/*
 * Lays out one game's row from the labels, cells and check boxes that EntryRow makes, at fixed
 * twip positions. The score cells and mark boxes must exist before the constructor chains them
 * through TabStops(). Each mark is held twice, as a qint16 field and as its box: a click writes
 * the field and raises the mark's signal, while the setters write both in silence. A score's
 * validation arrives through CellValidate and is passed on by field name.
 */
#include "platform/pickcontrols/XBLinesScore.h"

#include "common/widgets/Twips.h"

#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

namespace Corbalt::Platform {

namespace {
// Where the columns stand in a row: the scores board's header lefts less the window's 120.
constexpr int kTop = 20, kBottom = 415;
// Each column ends a little before the next begins: the date runs from 30 to 1110 and the teams
// start at 1170. The last mark ends at 7400, inside the row's 7470.
constexpr int kDateLeft = 30, kDateWidth = 1080;
constexpr int kTeamLeft = 1170, kTeamWidth = 2820;
constexpr int kScoreLeft = 4050, kScoreWidth = 780;
constexpr int kPostponedLeft = 4900, kMarkWidth = 800;
constexpr int kNotRegLeft = 5750;
constexpr int kIgnoreLeft = 6600;
} // namespace

void SetMarkQuietly(QCheckBox *box, qint16 &value, qint16 to)
{
    // Any non-zero state is kept as 1, so -1 becomes 1. The blocker below matters for a box wired
    // to toggled, which setChecked emits when the state changes.
    value = to != 0 ? 1 : 0;
    const QSignalBlocker quiet(box);
    box->setChecked(value != 0);
}

void PaintCell(QWidget *cell, qint32 bgr)
{
    if (!cell)
        return;
    QPalette colours = cell->palette();
    // The low byte is red: 0x80C0FF gives red 255, green 192, blue 128.
    colours.setColor(QPalette::Window, QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
    cell->setPalette(colours);
    // Without this a plain label would not fill itself with the Window colour.
    cell->setAutoFillBackground(true);
}

XBLinesScore::XBLinesScore(int index, QWidget *parent)
    : EntryRow(index, kRowHeight, parent)
{
    setObjectName(QStringLiteral("xbLinesScore_%1").arg(index));
    SetScheduleID(kNoRecord);
    addLabel(QStringLiteral("GameDate"), kDateLeft, kTop, kDateWidth);
    addLabel(QStringLiteral("GameTime"), kDateLeft, kBottom, kDateWidth);
    addLabel(QStringLiteral("AwayTeam"), kTeamLeft, kTop, kTeamWidth);
    addLabel(QStringLiteral("HomeTeam"), kTeamLeft, kBottom, kTeamWidth);
    // A score is a whole number; the checks of a complete pair come with the save.
    for (const auto &[field, top] : {std::pair{QStringLiteral("AwayScore"), kTop}, std::pair{QStringLiteral("HomeScore"), kBottom}}) {
        QLineEdit *cell = addCell(field, kScoreLeft, top, kScoreWidth);
        // Up to four digits; empty text passes too, so a score can be cleared.
        cell->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), cell));
        cell->setAccessibleName(field);
    }
    // cancel is handed on by reference, so a directly connected slot can set it for the emitter to
    // see.
    connect(this, &EntryRow::CellValidate, this, [this](int index, const QString &field, bool &cancel) {
        if (field == QLatin1String("AwayScore"))
            emit AwayScoreValidate(index, field, cancel);
        else if (field == QLatin1String("HomeScore"))
            emit HomeScoreValidate(index, field, cancel);
    });
    m_postponedBox = mark(QStringLiteral("Postponed"), kPostponedLeft, kMarkWidth, m_postponed, &XBLinesScore::PostponedClick);
    m_notRegGameBox = mark(QStringLiteral("NotRegGame"), kNotRegLeft, kMarkWidth, m_notRegGame, &XBLinesScore::NotRegGameClick);
    m_ignoreWebBox = mark(QStringLiteral("IgnoreWeb"), kIgnoreLeft, kMarkWidth, m_ignoreWeb, &XBLinesScore::IgnoreWebClick);
    m_notRegGameBox->hide(); // offered only where the screen allows it
    // The hidden box is chained as well: Tab passes over it until it is shown, so
    // SetAllowNotRegGame() need not rebuild the order.
    const QList<QWidget *> stops = TabStops();
    for (int i = 1; i < stops.size(); ++i)
        setTabOrder(stops.at(i - 1), stops.at(i));
}

QList<QWidget *> XBLinesScore::TabStops() const
{
    return {Cell(QStringLiteral("AwayScore")), Cell(QStringLiteral("HomeScore")), m_postponedBox, m_notRegGameBox,
            m_ignoreWebBox};
}

QCheckBox *XBLinesScore::mark(const QString &name, int left, int width, qint16 &value,
                              void (XBLinesScore::*event)(int, const QString &))
{
    // The click handler keeps the reference to value, so it must be a field of this row and not a
    // local.
    QCheckBox *box = addCheck(name, left, width);
    box->setAccessibleName(name);
    // clicked comes from the clerk only: setting the box from code raises nothing.
    connect(box, &QCheckBox::clicked, this, [this, &value, event, name](bool on) {
        // Written before the signal, so a slot that reads the row finds the new state.
        value = on ? 1 : 0;
        emit(this->*event)(Index(), name);
    });
    return box;
}

void XBLinesScore::SetPostponed(qint16 value)
{
    SetMarkQuietly(m_postponedBox, m_postponed, value);
}

void XBLinesScore::SetIgnoreWeb(qint16 value)
{
    SetMarkQuietly(m_ignoreWebBox, m_ignoreWeb, value);
}

void XBLinesScore::SetNotRegGame(qint16 value)
{
    SetMarkQuietly(m_notRegGameBox, m_notRegGame, value);
}

void XBLinesScore::SetAllowNotRegGame(bool allow)
{
    // Only the offer changes: a mark already set keeps its value while its box is hidden.
    m_allowNotRegGame = allow;
    m_notRegGameBox->setVisible(allow);
}

void XBLinesScore::SetAwayBackColor(qint32 bgr)
{
    m_awayBackColor = bgr;
    PaintCell(findChild<QLabel *>(QStringLiteral("AwayTeam")), bgr);
}

void XBLinesScore::SetHomeBackColor(qint32 bgr)
{
    m_homeBackColor = bgr;
    PaintCell(findChild<QLabel *>(QStringLiteral("HomeTeam")), bgr);
}

QSize XBLinesScore::sizeHint() const
{
    return {Widgets::TwipsToPixelsX(kRowWidth, this), Widgets::TwipsToPixelsY(kRowHeight, this)};
}

} // namespace Corbalt::Platform
