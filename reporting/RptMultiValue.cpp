/*
 * Lets the user pick several values by moving entries between an available and a chosen list.
 * Setting the parameter name empties both lists and loads the available one, from a business
 * reader or from the source query, depending on the name. The connection and the query are read at
 * that moment, so they have to be set before the name; setting them later reloads nothing. The
 * buttons and double clicks move the list items themselves, and Value is put together from the
 * chosen list on each call.
 */
#include "reporting/RptMultiValue.h"

#include "app/screenkit/ListWidgetBox.h"
#include "business/accounts/CPlayer.h"
#include "business/datacore/CCorbalt.h"
#include "business/reference/CSeason.h"
#include "common/widgets/Twips.h"

namespace Corbalt::Reporting {

RptMultiValue::RptMultiValue(ParameterSources sources, QWidget *parent)
    : QWidget(parent)
    , m_sources(std::move(sources))
{
    setObjectName(QStringLiteral("mltValue"));
    const auto px = [this](int x) { return Widgets::TwipsToPixelsX(x, this); };
    const auto py = [this](int y) { return Widgets::TwipsToPixelsY(y, this); };
    m_lstValues = new QListWidget(this);
    m_lstValues->setObjectName(QStringLiteral("lstValues"));
    m_lstSelected = new QListWidget(this);
    m_lstSelected->setObjectName(QStringLiteral("lstSelected"));
    // With sorting off, a moved entry goes to the end of the other list, and Value lists the
    // entries in the order they were chosen.
    for (QListWidget *list : {m_lstValues, m_lstSelected}) {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setSortingEnabled(false);
    }
    m_lstValues->setGeometry(0, 0, px(2055), py(1620));
    m_lstSelected->setGeometry(px(2640), 0, px(2055), py(1620));
    m_cmdSelectAll = button(QStringLiteral("cmdSelectAll"), QStringLiteral(">>"), QStringLiteral("Select all"), 120);
    m_cmdSelect = button(QStringLiteral("cmdSelect"), QStringLiteral(">"), QStringLiteral("Select highlighted"), 540);
    m_cmdDeselect = button(QStringLiteral("cmdDeselect"), QStringLiteral("<"), QStringLiteral("Deselect highlighted"), 840);
    m_cmdDeselectAll = button(QStringLiteral("cmdDeselectAll"), QStringLiteral("<<"), QStringLiteral("Deselect all"), 1260);
    connect(m_cmdSelect, &QToolButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(m_cmdDeselect, &QToolButton::clicked, this, [this] { cmdDeselect_Click(); });
    connect(m_cmdSelectAll, &QToolButton::clicked, this, [this] { cmdSelectAll_Click(); });
    connect(m_cmdDeselectAll, &QToolButton::clicked, this, [this] { cmdDeselectAll_Click(); });
    connect(m_lstValues, &QListWidget::itemDoubleClicked, this, [this] { cmdSelect_Click(); });
    connect(m_lstSelected, &QListWidget::itemDoubleClicked, this, [this] { cmdDeselect_Click(); });
    // The two lists, then the single moves before the moves of all.
    setTabOrder(m_lstValues, m_lstSelected);
    setTabOrder(m_lstSelected, m_cmdSelect);
    setTabOrder(m_cmdSelect, m_cmdDeselect);
    setTabOrder(m_cmdDeselect, m_cmdSelectAll);
    setTabOrder(m_cmdSelectAll, m_cmdDeselectAll);
    SetWidthTwips(kWidthTwips);
}

QToolButton *RptMultiValue::button(const QString &name, const QString &text, const QString &tip, int top)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(tip);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setGeometry(Widgets::TwipsToPixelsX(2160, this), Widgets::TwipsToPixelsY(top, this),
                        Widgets::TwipsToPixelsX(375, this), Widgets::TwipsToPixelsY(255, this));
    return button;
}

void RptMultiValue::SetWidthTwips(int twips)
{
    // A width below the minimum is raised to it: 3000 becomes 4710, while 6000 stays. The lists
    // and buttons keep their places, so extra width is blank space on the right.
    m_widthTwips = std::max(twips, kWidthTwips);
    setFixedSize(Widgets::TwipsToPixelsX(m_widthTwips, this), Widgets::TwipsToPixelsY(kHeightTwips, this));
}

void RptMultiValue::SetParameterName(const QString &sParameterName)
{
    m_parameterName = sParameterName;
    // Both lists are emptied before the product is checked, so for another product they end up
    // empty instead of keeping the entries of the former name.
    m_lstValues->clear();
    m_lstSelected->clear();
    if (!m_sources.IsXQB())
        return;
    // The name is matched in upper case, so "Bet Type" and "BET TYPE" load the same entries. A
    // name that matches no branch leaves the list empty.
    const QString name = sParameterName.toUpper();
    ScreenKit::ListWidgetBox box(*m_lstValues);
    if (name == QLatin1String("SEASON")) {
        CSeason season;
        season.SetActiveConnection(m_sources.product);
        season.GetSeasons(0, &box, true, false, false, false, true);
    } else if (name == QLatin1String("PLAYER ALIAS")) {
        CPlayer player;
        // Players are read over the picker's own connection, while the seasons, results and bet
        // types use the product connection from the sources.
        player.SetActiveConnection(m_connection);
        player.GetPlayers(0, &box, false);
    } else if (name == QLatin1String("WAGER RESULT")) {
        CCorbalt corbalt;
        corbalt.SetActiveConnection(m_sources.product);
        corbalt.GetData(GetDataType::WagerResult, &box, QVariant(), false);
    } else if (name == QLatin1String("BET TYPE")) {
        if (m_sourceSQL.isEmpty()) {
            CCorbalt corbalt;
            corbalt.SetActiveConnection(m_sources.product);
            corbalt.GetData(GetDataType::WagerCustomBet, &box, -1, false);
        } else {
            FillList(*m_lstValues, m_sourceSQL);
        }
    } else if (name == QLatin1String("SUMMARIZE BY") || name == QLatin1String("DISPLAY ACTIVITY BY")
               || name == QLatin1String("PERIOD") || name == QLatin1String("ACTIVE GAMES ONLY")
               || name == QLatin1String("DISPLAY VIG")) {
        if (!m_sourceSQL.isEmpty())
            FillList(*m_lstValues, m_sourceSQL);
    }
}

void RptMultiValue::FillList(QListWidget &list, const QString &sql)
{
    ScreenKit::ListWidgetBox box(list);
    FillOptionList(box, sql, m_connection);
}

QString RptMultiValue::Value() const
{
    QString value;
    // The data type is compared exactly, letter case included. With any other type the loop adds
    // nothing and the value is empty, whatever is chosen.
    const bool texts = m_dataType == QLatin1String("String");
    const bool keys = m_dataType == QLatin1String("Long");
    for (int i = 0; i < m_lstSelected->count(); ++i) {
        const QListWidgetItem *item = m_lstSelected->item(i);
        if (texts)
            value += item->text() + QLatin1Char(',');
        else if (keys)
            value += QString::number(item->data(Qt::UserRole).toInt()) + QLatin1Char(',');
    }
    // Each entry adds its own comma, so the last one has to go: identifiers 4 and 7 give "4,7,"
    // and then "4,7". With nothing chosen the text is empty and is left alone.
    if (value.size() >= 2)
        value.chop(1);
    return value;
}

void RptMultiValue::moveEntry(QListWidget &from, QListWidget &to)
{
    const int i = from.currentRow();
    // An entry has to be both current and selected to move, since a list can have a current row
    // that is not highlighted.
    if (from.count() == 0 || i < 0 || !from.item(i)->isSelected())
        return;
    // takeItem hands the item over and addItem gives it to the other list, so the same object
    // moves with its text and identifier and nothing has to be deleted.
    QListWidgetItem *item = from.takeItem(i);
    to.addItem(item);
    // The highlight goes to the entry above, so repeated clicks keep moving entries: after row 3
    // it is on row 2. After row 0 it stays on row 0, where the next entry has moved up.
    if (from.count() > 0)
        from.setCurrentRow(i == 0 ? 0 : i - 1);
}

void RptMultiValue::moveAllEntries(QListWidget &from, QListWidget &to)
{
    const int count = from.count();
    if (count == 0)
        return;
    // Starting at row 0, each move leaves row 0 current again, so the entries cross from top to
    // bottom and keep their order. The count is taken beforehand because the list shrinks during
    // the loop.
    from.setCurrentRow(0);
    for (int i = 0; i < count; ++i)
        moveEntry(from, to);
}

} // namespace Corbalt::Reporting
