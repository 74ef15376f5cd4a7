// The result half of the wager search: the grid's layout and cell colours, the totals panels under
// their columns, the filter row and heading sorts, opening a wager, the ticket preview, the status
// bar, and help, about and exit.

#include "app/search/frmFindPicks.h"

#include "app/screenkit/KeyedStatusBar.h"
#include "app/screenkit/ResultColours.h"
#include "app/screenkit/ScopedGuards.h"
#include "app/search/SearchRules.h"
#include "common/Clock.h"
#include "common/Conversion.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "common/widgets/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridFilter.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTextEdit>

namespace Corbalt::Search {

namespace {

// The shown columns by position: width in twips (0: the grid's own), number format, right-aligned.
struct ShownColumn
{
    // Index of the field in the search result. These entries go by position, so the Column values
    // must be kept in step with the order of the fields the search returns.
    int position;
    int widthTwips;
    const char *format;
    bool right;
};
// A field that is not listed here keeps the default width and format and is left-aligned.
const ShownColumn kShownColumns[] = {
    {frmFindPicks::colWagerID, 820, nullptr, false},
    {frmFindPicks::colWagerDate, 1000, "mm/dd/yyyy", false},
    {frmFindPicks::colWagerResult, 1100, nullptr, false},
    {frmFindPicks::colPlayer, 1600, nullptr, false},
    {frmFindPicks::colBetType, 2200, nullptr, false},
    {frmFindPicks::colWagerAmt, 1142, "$###,###0.#0", true},
    {frmFindPicks::colWagerPayout, 1142, "$###,###0.#0", true},
    {frmFindPicks::colTotalPayout, 1142, "$###,###0.#0", true},
    {frmFindPicks::colBalanceDue, 1780, nullptr, false},
    // The stake of an owed kind, money as the other amounts are.
    {frmFindPicks::colOrigWagerAmt, 0, "$###,###0.#0", true},
};

// These are matched by field name without regard to case, unlike the shown columns, so they stay
// hidden if their positions change.
const char *const kHiddenColumns[] = {"PlayerID", "SeasonID", "Year", "Sport", "GameDate", "Week", "CustomBetID",
                                      "WagerResultID", "ParlayCard", "TeaserCard", "Period", "Amt Paid"};

const QString kWagerResult = QStringLiteral("Wager Result");
const QString kBalanceDue = QStringLiteral("Balance Due");

// Handed to the grid as its cell colour function. Only the result and balance cells are coloured;
// for other fields the returned colour is invalid, which means none. Each of the two colours is
// worked out from both texts of the row, so a balance cell can depend on the result.
QColor searchCellColour(const Platform::GridRow &row, const QString &field, bool highlighted)
{
    const bool result = field.compare(kWagerResult, Qt::CaseInsensitive) == 0;
    if (!result && field.compare(kBalanceDue, Qt::CaseInsensitive) != 0)
        return {};
    return SearchCellColour(Variant::TrimmedText(row.Value(kWagerResult)), Variant::TrimmedText(row.Value(kBalanceDue)),
                            result ? SearchCell::Result : SearchCell::Balance, highlighted);
}

} // namespace

// Builds one layout column for each field of the open recordset, so a column's index in the grid
// is the field's position in the result. Sorting and refreshing after a save both end up here,
// which also puts the totals panels back in place.
void frmFindPicks::SetColumnWidths()
{
    Platform::Recordset &rst = m_oWager->rstData();
    if (!rst.IsOpen())
        return;
    Platform::GridLayout layout;
    const QList<Platform::Field> fields = rst.Fields();
    for (int position = 0; position < fields.size(); ++position) {
        Platform::GridColumn column;
        column.field = fields.at(position).Name();
        column.readOnly = true;
        column.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        for (const char *hidden : kHiddenColumns) {
            if (column.field.compare(QLatin1String(hidden), Qt::CaseInsensitive) == 0)
                column.hidden = true;
        }
        for (const ShownColumn &shown : kShownColumns) {
            if (shown.position != position)
                continue;
            // A width of 0, as for the original wager amount, leaves the width to the grid.
            column.widthTwips = shown.widthTwips;
            if (shown.format)
                column.format = QLatin1String(shown.format);
            if (shown.right)
                column.alignment = Qt::AlignRight | Qt::AlignVCenter;
        }
        layout.columns.append(column);
    }
    layout.cellColours = searchCellColour;
    m_grdSearch->SetLayout(layout);
    // The widths are the least: a caption or text the program's font makes wider is not cut.
    for (int position = 0; position < fields.size(); ++position)
        m_grdSearch->FitColumnToContents(position);
    // The grid's own background again (Clear gave the empty grid the buttons' colour).
    m_grdSearch->view()->setPalette(QApplication::palette(m_grdSearch->view()));
    m_grdSearch->ShowCurrentRow();
    // Must come after the columns are fitted, because the panels take their place and width from
    // the header as it stands then.
    placeTotalsPanels();
}

// Each panel stands under its column, where the grid shows that column now; it is at least as
// wide as its column and as its text.
void frmFindPicks::placeTotalsPanels()
{
    // Both pointers are null until the widgets are built, and a call before that has nothing to
    // place.
    if (!m_grdSearch || !m_totals)
        return;
    const QHeaderView *header = m_grdSearch->view()->horizontalHeader();
    struct Placement
    {
        QLabel *panel;
        int column;
        int offsetTwips;
        int widthTwips;
    };
    const Placement placements[] = {
        {m_panWagerAmt, colWagerAmt, 0, 1142},
        {m_panPayout, colWagerPayout, 0, 1142},
        {m_panTotalPayout, colTotalPayout, 0, 1142},
        {m_panBalance, colBalanceDue, 0, 1780},
    };
    for (const Placement &p : placements) {
        // With fewer columns than the panel's position, the panel is shrunk to nothing instead of
        // being placed under a column that does not exist.
        if (p.column >= m_grdSearch->ColumnCount()) {
            p.panel->setGeometry(0, 0, 0, 0);
            continue;
        }
        // Header and strip have different origins, so the position is carried over through the
        // window. With both 12 pixels from the window's left edge, a section at 300 becomes 312 in
        // the window and 300 again in the strip. The viewport position includes horizontal
        // scrolling, so the panels can follow a scrolled grid.
        const QPoint columnLeft =
            m_totals->mapFrom(this, header->mapTo(this, QPoint(header->sectionViewportPosition(p.column), 0)));
        // The largest of three widths wins. At 96 dpi 1142 twips are about 76 pixels; if the
        // column is 80 and the text needs 110, the panel is 110 wide.
        const int width = std::max({header->sectionSize(p.column), Widgets::TwipsToPixelsX(p.widthTwips, this),
                                    p.panel->sizeHint().width()});
        // Two pixels are left free above and below: a strip 24 high gives a panel 20 high.
        p.panel->setGeometry(columnLeft.x(), 2, width, m_totals->height() - 4);
    }
}

// Applies what is typed in the filter row to the rows already read, then gives the focus back and
// brings totals and status bar in line with the rows left.
void frmFindPicks::grdSearch_FilterChange()
{
    Platform::Recordset &rst = m_oWager->rstData();
    if (!rst.IsOpen())
        return;
    if (m_grdSearch->RowCount() == 0 && rst.RecordCount() == 0) {
        Platform::ClearGridFilter(*m_grdSearch, rst);
        return;
    }
    // The cell being typed in keeps the focus and its place.
    auto *typing = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    // The focus may be in a text field outside the grid, such as one of the criteria; that field
    // is left alone.
    if (typing && !m_grdSearch->isAncestorOf(typing))
        typing = nullptr;
    const int cursor = typing ? typing->cursorPosition() : 0;

    // Filtered in memory: nothing typed reaches the database.
    if (Platform::ApplyGridFilter(*m_grdSearch, rst) != Platform::GridFilter::Outcome::Filter) {
        // Any outcome other than a usable filter is reported, and the filter is then cleared so
        // that the grid does not stay on a half-applied one.
        Prompts().Show(QStringLiteral("Filter not supported for this column."), MsgBox::Information,
                       QStringLiteral("Unsupported Filter"));
        Platform::ClearGridFilter(*m_grdSearch, rst);
    }
    m_grdSearch->Refresh();
    m_grdSearch->ShowCurrentRow();
    if (typing) {
        typing->setFocus();
        // The text may have become shorter meanwhile: a cursor at 5 in a text now 2 characters
        // long goes to 2.
        typing->setCursorPosition(std::min(cursor, int(typing->text().size())));
    }

    // Blanks do not count, so a cell holding only spaces is treated as having no filter.
    bool typed = false;
    for (int c = 0; c < m_grdSearch->ColumnCount(); ++c)
        typed = typed || !m_grdSearch->FilterText(c).trimmed().isEmpty();
    // Totals of the search no longer describe the rows shown while a filter is typed.
    if (typed || m_grdSearch->RowCount() == 0) {
        emptyTotals(false);
    } else {
        // Reached once the last filter text is removed and rows remain; the totals blanked during
        // filtering are worked out again.
        GetProfitLossInfo();
        GetTotals();
    }
    ShowStatusPrompt(QString());
}

void frmFindPicks::grdSearch_HeadClick(int ColIndex)
{
    Platform::Recordset &rst = m_oWager->rstData();
    // The grid's column index is used as a field index, so it is checked against the recordset's
    // field count.
    if (!rst.IsOpen() || ColIndex < 0 || ColIndex >= rst.FieldCount())
        return;
    try {
        Platform::SortGridByHeading(*m_grdSearch, rst, ColIndex, m_grdSearch->ColumnCaption(ColIndex));
        SetColumnWidths();
    } catch (const CorbaltError &) {
        // The rows keep their order.
    }
}

// Loads the current row's wager into the entry screen and, if it was found, goes back there. When
// it is not found or an error is raised, the search stays open and its normal prompt returns.
void frmFindPicks::grdSearch_DblClick()
{
    if (m_grdSearch->RowCount() == 0 || m_grdSearch->CurrentRow() < 0 || !m_entry)
        return;
    ScreenKit::BusyCursor busy;
    ShowStatusPrompt(QStringLiteral("Loading wager information. Please wait..."));
    try {
        const Platform::Recordset &rst = m_oWager->rstData();
        const auto whole = [&rst](const QString &field) {
            return static_cast<qint32>(Conv::Val(Variant::TrimmedText(rst.Value(field))));
        };
        m_entry->GetWager(whole(QStringLiteral("Wager ID")), whole(QStringLiteral("Period")));
        // Whether the wager was found is read from the entry screen's own recordset, since nothing
        // is taken from GetWager as a result.
        const Platform::Recordset &loaded = m_entry->oWager().rstData();
        if (loaded.IsOpen() && loaded.RecordCount() >= 1) {
            m_entry->EnableToolbarButton(QStringLiteral("Save"));
            busy.release();
            ReturnToPicks();
            return;
        }
    } catch (const CorbaltError &e) {
        // Released before the message, so the clerk does not answer it under the wait cursor.
        busy.release();
        ShowError(e);
    }
    // Not found: the entry screen has said so; the search stays as it was.
    busy.release();
    ShowStatusPrompt(QString());
}

// The common way back for Exit and for an opened wager. This window is hidden before the entry
// screen is shown, and the criteria and rows are left as they are.
void frmFindPicks::ReturnToPicks()
{
    bFromPicks = false;
    hide();
    // Lets pending repaints happen between hiding and showing. User input is held in the queue, so
    // a click cannot act while neither screen is ready.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (m_entry)
        m_entry->ShowEntryScreen();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmFindPicks::grdSearch_RowColChange()
{
    showResultPreview();
}

// Runs on each move to another row. The preview follows the Result command: while that menu item
// is disabled the box is empty.
void frmFindPicks::showResultPreview()
{
    const QAction *result = m_menuItems.value(QStringLiteral("mnuResult"));
    if (m_grdSearch->RowCount() == 0 || m_grdSearch->CurrentRow() < 0 || !result->isEnabled()) {
        m_txtMessage->clear();
        return;
    }
    const qint32 wagerID = static_cast<qint32>(
        Conv::Val(Variant::TrimmedText(m_oWager->rstData().Value(QStringLiteral("Wager ID")))));
    if (wagerID <= 0)
        return;
    ScreenKit::BusyCursor busy;
    try {
        // A separate object, so reading the ticket does not disturb the recordset of m_oWager that
        // the grid stands on.
        CWagers wagers;
        wagers.SetActiveConnection(m_context.connection);
        QString ticket;
        Platform::Recordset picks = wagers.ResultInfo(wagerID, &ticket);
        // A wager without picks gives an empty outcome, and the colour is then chosen for that
        // empty text.
        const QString outcome =
            picks.IsOpen() && picks.RecordCount() > 0 ? Variant::TrimmedText(picks.Value(kWagerResult)) : QString();
        QPalette palette = m_txtMessage->palette();
        palette.setColor(QPalette::Text, ScreenKit::ResultColour(outcome, false));
        m_txtMessage->setPalette(palette);
        // Team names come from feeds: the ticket is plain text, never markup.
        m_txtMessage->setPlainText(ticket);
    } catch (const CorbaltError &) {
        // A failed preview just empties the box; a message here could come up at each row the
        // clerk moves to.
        m_txtMessage->clear();
    }
}

void frmFindPicks::mnuResult()
{
    const QAction *result = m_menuItems.value(QStringLiteral("mnuResult"));
    if (!result->isEnabled() || m_grdSearch->CurrentRow() < 0 || !m_resultWindow)
        return;
    const qint32 wagerID = static_cast<qint32>(
        Conv::Val(Variant::TrimmedText(m_oWager->rstData().Value(QStringLiteral("Wager ID")))));
    // The size limits are lifted while the modal result window is open and apply again when it
    // closes.
    AnchorControls(true);
    m_resultWindow(wagerID, QStringLiteral("frmFindPicks"));
    AnchorControls(false);
}

// Also runs after a payment in the result window. With no rows in the grid there is nothing to
// bring up to date.
void frmFindPicks::RefreshAfterSave()
{
    if (!hasRows())
        return;
    try {
        // Read before the requery, which can move the current row; the ID is then used to find the
        // wager again among the new rows.
        const QString wagerID = Variant::TrimmedText(m_oWager->rstData().Value(QStringLiteral("Wager ID")));
        m_oWager->rstData().Requery();
        m_grdSearch->Refresh();
        SetColumnWidths();
        m_grdSearch->FindFirst(QStringLiteral("Wager ID"), wagerID);
        EnableCommands();
        GetTotals();
        ShowStatusPrompt(QString());
    } catch (const CorbaltError &e) {
        ShowError(e);
    }
}

// A text that is given goes into the prompt panel and leaves the wager count alone. An empty one
// means the normal state: without rows, the hint on searching and no count; with rows, the count,
// plus the double-click hint if the screen was opened from the entry screen.
void frmFindPicks::ShowStatusPrompt(const QString &sPrompt)
{
    const bool rows = hasRows();
    if (!sPrompt.trimmed().isEmpty()) {
        m_stbStatus->SetText(QStringLiteral("Prompt"), sPrompt);
    } else if (!rows) {
        QString prompt = QStringLiteral("Enter your search criteria & click the 'Search' button.");
        if (bFromPicks)
            prompt += QStringLiteral(" To add a new wager, click the 'New' button.");
        m_stbStatus->SetText(QStringLiteral("Prompt"), prompt);
        m_stbStatus->SetPanelVisible(QStringLiteral("WagerCount"), false);
    } else {
        if (bFromPicks)
            m_stbStatus->SetText(QStringLiteral("Prompt"), QStringLiteral("Select a wager by double clicking on a row in the grid."));
        m_stbStatus->SetText(QStringLiteral("WagerCount"),
                             QStringLiteral("  Wagers: %1  ").arg(m_oWager->rstData().RecordCount()));
        m_stbStatus->SetPanelVisible(QStringLiteral("WagerCount"), true);
    }
    // Set on each call, so the date catches up after midnight at the next prompt. The C locale
    // gives English month names whatever the system's language.
    m_stbStatus->SetText(QStringLiteral("Date"), QStringLiteral("  ") +
                                                     QLocale::c().toString(Clock::Now().date(), QStringLiteral("MMMM d, yyyy")) +
                                                     QStringLiteral("  "));
}

void frmFindPicks::mnuOnlineHelp()
{
    // The topic of the search whichever way the screen was reached.
    if (m_context.showHelp)
        m_context.showHelp(kHelpContext);
}

void frmFindPicks::mnuAbout()
{
    if (m_context.showAbout)
        m_context.showAbout();
}

// Does nothing unless the entry screen opened the search, as there is otherwise no screen to go
// back to.
void frmFindPicks::mnuExit()
{
    if (bFromPicks)
        ReturnToPicks();
}

// Finds a panel by its object name, with case counting; an unknown name gives null, which the
// caller must expect.
QLabel *frmFindPicks::Panel(const QString &name) const
{
    for (QLabel *panel : {m_panWagerAmt, m_panPayout, m_panTotalPayout, m_panBalance}) {
        if (panel->objectName() == name)
            return panel;
    }
    return nullptr;
}

QString frmFindPicks::StatusText(const QString &key) const
{
    return m_stbStatus->Text(key);
}

bool frmFindPicks::StatusPanelVisible(const QString &key) const
{
    return m_stbStatus->PanelVisible(key);
}

} // namespace Corbalt::Search
