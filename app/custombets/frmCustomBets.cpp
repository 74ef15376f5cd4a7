/*
 * Shows the custom wagers screen: three tabs that list stored parlays, teasers and round robins,
 * and two settings tabs, Reverse and If Wager, whose contents helper objects supply. Each list tab
 * has an entry in m_grids keyed by its kind, and CurrentKind turns the selected tab into that key,
 * or 0 on a settings tab, where the list actions then do nothing. The constructor builds the
 * widgets, and Form_Load must follow it to read the lists and options. Toolbar clicks and Ctrl
 * keys meet in ToolbarClick, while new and edited bets go through a modal editor whose callbacks
 * read the list again. Values typed on the settings tabs are written by ValidateAllControls when
 * the user leaves such a tab or presses Ctrl+S there.
 */
#include "app/custombets/frmCustomBets.h"

#include "app/custombets/IfWagerSettings.h"
#include "app/custombets/ReverseSettings.h"
#include "app/custombets/TabFields.h"
#include "app/custombets/TieOptions.h"
#include "app/custombets/frmCustomBetMaint.h"
#include "app/screenkit/Icons.h"
#include "app/screenkit/KeyedStatusBar.h"
#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/RecordScreen.h"
#include "app/screenkit/ScopedGuards.h"
#include "app/screenkit/ScreenControls.h"
#include "app/screenkit/WindowKeys.h"
#include "app/screenkit/WindowSize.h"
#include "common/Clock.h"
#include "common/Conversion.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "platform/grid/DataGrid.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPrinter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Corbalt::CustomBets {

using ScreenKit::kCrLf;

namespace {

// The buttons that need a selected row on a list tab. New is left out because it must also work on
// an empty list.
const QStringList kGridKeys{QStringLiteral("Edit"), QStringLiteral("Delete"), QStringLiteral("Print"),
                            QStringLiteral("Preview")};

// The columns of a list query in order, and what each list shows of them: a width in twips
// (0: the grid's own) or hidden (-1).
struct ListColumn
{
    // CustomBetID has to stay the first column of the query: ShowCustomBet and CurrentCustomBetID
    // read the id from column 0, not by name.
    const char *field;
    int parlay;
    int teaser;
    int roundRobin;
};
// Kept apart from 0, because a width of 0 still shows the column.
constexpr int kHidden = -1;
// Twips are 1/1440 inch, so the teaser list's Sport column of 2010 is about 1.4 inches wide. The
// last five columns are 0 in each list and so stay in sight at the grid's own width.
const ListColumn kListColumns[] = {
    {"CustomBetID", kHidden, kHidden, kHidden}, {"Sport", kHidden, 2010, kHidden},
    {"Description", 1700, 2700, 6090},          {"Points", kHidden, kHidden, kHidden},
    {"Teams", kHidden, kHidden, kHidden},       {"Odds", 4395, 1390, kHidden},
    {"SportID", kHidden, kHidden, kHidden},     {"BetTypeID", kHidden, kHidden, kHidden},
    {"Bet Type", kHidden, kHidden, kHidden},    {"OUPoints", kHidden, kHidden, kHidden},
    {"VigAmt", kHidden, kHidden, kHidden},      {"WagerAmts", kHidden, kHidden, kHidden},
    {"WinPushID", 0, 0, 0},                     {"LossPushID", 0, 0, 0},
    {"WinLossID", 0, 0, 0},                     {"LossLossID", 0, 0, 0},
    {"Inactive", 0, 0, 0},
};

// The word the tab's messages use: its caption in lower case, "Teasers" without its "s".
QString wordOf(const QString &caption)
{
    // "Round Robin" gives "round robin" and "Teasers" gives "teaser". The test is on the exact
    // caption set in the constructor, so a renamed tab must be changed here too.
    QString word = caption.toLower();
    if (caption == QLatin1String("Teasers"))
        word.chop(1);
    return word;
}

void showCritical(const CorbaltError &e)
{
    Prompts().Show(QStringLiteral("The following error has occurred:") + kCrLf + kCrLf + e.Description(),
                   MsgBox::Critical, QStringLiteral("Error: %1").arg(e.Number()));
}

} // namespace

// The lists, the reverse tab and the If Wager tab each get their own CCustomBets, so a list read
// does not go through the object a settings tab works with.
frmCustomBets::frmCustomBets(const Platform::Connection &connection, QWidget *parent)
    : QWidget(parent)
    , m_connection(connection)
    , m_oCustomBets(std::make_unique<CCustomBets>())
    , m_oARCustomBet(std::make_unique<CCustomBets>())
    , m_oManager(std::make_unique<CManager>())
    , m_oReverse(std::make_unique<CReverse>())
    , m_oIfWagerCustomBet(std::make_unique<CCustomBets>())
{
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("frmCustomBets"));
    setWindowTitle(QStringLiteral("Custom Wagers"));
    // The connections are set before the helpers at the end are built, since those are handed
    // references to these objects.
    m_oCustomBets->SetActiveConnection(connection);
    m_oARCustomBet->SetActiveConnection(connection);
    m_oManager->SetActiveConnection(connection);
    m_oReverse->SetActiveConnection(connection);
    m_oIfWagerCustomBet->SetActiveConnection(connection);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tlbSearch = ScreenKit::ScreenToolBar(this);
    layout->addWidget(m_tlbSearch);
    // New, Edit, Delete and Print start without a tooltip because SetToolbarForTab words theirs
    // for the selected tab. The remaining buttons keep the text given here.
    addToolButton(QStringLiteral("New"), QString(), QStringLiteral("new"));
    addToolButton(QStringLiteral("Edit"), QString(), QStringLiteral("custombets"));
    addToolButton(QStringLiteral("Delete"), QString(), QStringLiteral("delete"));
    addToolButton(QStringLiteral("Print"), QString(), QStringLiteral("print"));
    addToolButton(QStringLiteral("Preview"), QStringLiteral("Print preview (Ctrl+V)"), QStringLiteral("reports"));
    addToolButton(QStringLiteral("About"), QStringLiteral("About Corbalt"), QStringLiteral("about"));
    addToolButton(QStringLiteral("Help"), QStringLiteral("Help (Ctrl+H)"), QStringLiteral("help"));
    addToolButton(QStringLiteral("Exit"), QStringLiteral("Exit (Ctrl+Q)"), QStringLiteral("exit"));
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("linSeperator"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    m_tabCustomBet = new QTabWidget(body);
    m_tabCustomBet->setObjectName(QStringLiteral("tabCustomBet"));
    bodyLayout->addWidget(m_tabCustomBet, 1);
    layout->addWidget(body, 1);

    // Pages are found by their position, and the Tab values are used as those positions, so the
    // order of the addPage calls below must match Tab. The object name takes the count before the
    // append, which makes the first page tabPage0.
    const auto addPage = [this](const QString &caption) {
        auto *page = new QWidget(m_tabCustomBet);
        page->setObjectName(QStringLiteral("tabPage%1").arg(m_pages.size()));
        // The layout attaches itself to the page through its parent argument; addGridTab relies on
        // finding a QVBoxLayout there.
        new QVBoxLayout(page);
        m_pages.append(page);
        m_tabCustomBet->addTab(page, caption);
        return page;
    };
    const auto addGridTab = [this](QWidget *page, Tab tab, GetDataType kind, const QString &grid, const QString &label,
                                   const QString &text) {
        GridTab entry;
        entry.tab = tab;
        entry.grid = new Platform::DataGrid(page);
        entry.grid->setObjectName(grid);
        entry.grid->SetKeyColumn(QStringLiteral("CustomBetID"));
        entry.grid->SetMultiSelect(true);
        entry.grid->SetEditable(false);
        entry.grid->SetFilterBarVisible(false);
        // Every column in sight where the screen has room: the window widens for them.
        entry.grid->SetWidthHintFromColumns(true);
        entry.noRows = new QLabel(text, page);
        entry.noRows->setObjectName(label);
        entry.noRows->setAlignment(Qt::AlignCenter);
        QFont bold = entry.noRows->font();
        bold.setBold(true);
        bold.setPointSize(12);
        entry.noRows->setFont(bold);
        entry.noRows->setForegroundRole(QPalette::PlaceholderText);
        entry.noRows->setEnabled(false); // the system's grey text
        // The grid and this label share the page, and one of them shows at a time: the label
        // stands in when the list has no rows.
        entry.noRows->setVisible(false);
        auto *pageLayout = static_cast<QVBoxLayout *>(page->layout());
        pageLayout->addWidget(entry.grid, 1);
        pageLayout->addWidget(entry.noRows, 1);
        // A double click on an empty part of the list is harmless to the editor, since
        // EditCustomBet returns when there is no current id.
        connect(entry.grid, &Platform::DataGrid::DblClick, this, [this] { EditCustomBet(); });
        // Stored last, because the map holds its own copy of the entry and later changes to the
        // local one would not reach it.
        m_grids.insert(kind, entry);
    };
    addGridTab(addPage(QStringLiteral("Parlay")), ParlayTab, Parlay, QStringLiteral("grdParlay"),
               QStringLiteral("lblNoParlays"), QStringLiteral("No Parlays Setup"));
    addGridTab(addPage(QStringLiteral("Teasers")), TeaserTab, Teaser, QStringLiteral("grdTeaser"),
               QStringLiteral("lblNoTeasers"), QStringLiteral("No Teasers Setup"));
    addPage(QStringLiteral("Reverse"));
    addPage(QStringLiteral("If Wager"));
    addGridTab(addPage(QStringLiteral("Round Robin")), RoundRobinTab, RoundRobin, QStringLiteral("grdRoundRobin"),
               QStringLiteral("lblNoRoundRobin"), QStringLiteral("No Round Robins Setup"));
    // Connected after the pages are added: the first page added becomes current and emits
    // currentChanged, and TabChanged would then use a status bar that does not exist yet.
    connect(m_tabCustomBet, &QTabWidget::currentChanged, this, &frmCustomBets::TabChanged);

    m_stbStatus = new ScreenKit::KeyedStatusBar(this);
    m_stbStatus->setObjectName(QStringLiteral("stbStatus"));
    m_stbStatus->setSizeGripEnabled(true);
    ScreenKit::PanelOptions prompt;
    prompt.spring = true;
    m_stbStatus->AddPanel(QStringLiteral("Prompt"), QString(), prompt);
    // Room for the longest prompt, so the window keeps its width when the prompt changes.
    if (QLabel *panel = m_stbStatus->Panel(QStringLiteral("Prompt")))
        panel->setMinimumWidth(panel->fontMetrics().horizontalAdvance(kWagerAmountsPrompt) + panel->margin() * 2 + 8);
    ScreenKit::PanelOptions date;
    date.centred = true;
    m_stbStatus->AddPanel(QStringLiteral("Date"), QString(), date);
    layout->addWidget(m_stbStatus);

    // The helpers come after the pages and the status bar, as they are given the pages or this
    // screen to work on.
    m_tieOptions = new TieOptions(m_pages.value(ParlayTab), m_pages.value(TeaserTab), *m_oManager, this);
    m_reverseTab = new ReverseSettings(*this, *m_oARCustomBet, *m_oReverse);
    m_ifWagerTab = new IfWagerSettings(*this, *m_oIfWagerCustomBet);

    // The editor is held as a function, which NewCustomBet calls with id 0 and EditCustomBet with
    // the id of the selected row.
    m_editor = [](frmCustomBets &screen, GetDataType kind, qint32 id) { screen.OpenEditor(kind, id); };
    // The filter sits on the application, so a shortcut is seen before the control that has the
    // focus gets it.
    qApp->installEventFilter(this);
    // Sized last, when the layout holds its contents; the first showEvent then makes the resulting
    // size the minimum.
    ScreenKit::SizeFromLayout(*this, QSize(7200, 7200));
}

frmCustomBets::~frmCustomBets()
{
    // Taken off before the members are destroyed, so that events sent during the teardown do not
    // come back to this screen.
    qApp->removeEventFilter(this);
}

QToolButton *frmCustomBets::addToolButton(const QString &key, const QString &toolTip, const QString &icon)
{
    // The key names the button in m_tools and is also what ToolbarClick compares, so a new button
    // needs a branch there.
    QToolButton *button = ScreenKit::AddKeyedToolButton(m_tlbSearch, key, toolTip, ScreenKit::Icon(icon));
    m_tools.insert(key, button);
    connect(button, &QToolButton::clicked, this, [this, key] { ToolbarClick(key); });
    return button;
}

void frmCustomBets::SetPermissionCheck(ScreenKit::PermissionCheck permissions)
{
    m_tieOptions->SetPermissionCheck(std::move(permissions));
}

void frmCustomBets::SetProductName(const QString &name)
{
    m_ifWagerTab->SetProductName(name);
}

QWidget *frmCustomBets::TabPage(Tab tab) const
{
    return m_pages.value(tab);
}

frmCustomBets::GridTab *frmCustomBets::gridTab(GetDataType kind)
{
    // Gives null for a kind without a list, including the 0 that CurrentKind returns on the
    // settings tabs. Callers use that to tell the two sorts of tab apart.
    auto it = m_grids.find(kind);
    return it == m_grids.end() ? nullptr : &it.value();
}

const frmCustomBets::GridTab *frmCustomBets::gridTab(GetDataType kind) const
{
    auto it = m_grids.constFind(kind);
    return it == m_grids.constEnd() ? nullptr : &it.value();
}

Platform::DataGrid *frmCustomBets::Grid(GetDataType kind) const
{
    const GridTab *entry = gridTab(kind);
    return entry ? entry->grid : nullptr;
}

QLabel *frmCustomBets::NoRowsLabel(GetDataType kind) const
{
    const GridTab *entry = gridTab(kind);
    return entry ? entry->noRows : nullptr;
}

QString frmCustomBets::PanelText(const QString &key) const
{
    return m_stbStatus->Text(key);
}

GetDataType frmCustomBets::CurrentKind() const
{
    // The result 0 means that the selected tab has no list, and callers test for it before they
    // act.
    switch (m_tabCustomBet->currentIndex()) {
    case ParlayTab:
        return Parlay;
    case TeaserTab:
        return Teaser;
    case RoundRobinTab:
        return RoundRobin;
    default:
        return GetDataType(0);
    }
}

void frmCustomBets::Form_Load()
{
    m_tabCustomBet->setCurrentIndex(ParlayTab);
    LoadParlayGrid();
    LoadTeaserGrid();
    LoadRoundRobinGrid();
    // LoadGrid selects the tab of the list it reads, so the first tab has to be chosen again after
    // the loads.
    m_tabCustomBet->setCurrentIndex(ParlayTab);
    // Set by hand, as are the buttons below, because setCurrentIndex emits no signal when the tab
    // is already the current one.
    m_previousTab = ParlayTab;
    SetToolbarForTab();
    // The manager row of the tie and vig options.
    try {
        // A failed read is shown and the rest of the screen still loads.
        m_oManager->GetManager();
    } catch (const CorbaltError &e) {
        showCritical(e);
    }
    // Follows the read above, because the tie options were built on this manager object.
    m_tieOptions->LoadManagerOptions();
    m_reverseTab->SetReverseTabTexts();
    m_ifWagerTab->SetIfWagerTabTexts();
    m_tabCustomBet->setCurrentIndex(ParlayTab);
    ShowStatusPrompt(QString());
}

void frmCustomBets::LoadGrid(GetDataType kind)
{
    // Reads the list of one kind and shows either its grid or its "No ... Setup" label. A kind
    // without a list is ignored.
    GridTab *entry = gridTab(kind);
    if (!entry)
        return;
    // Selecting another tab runs TabChanged at once, so the fields of a settings tab being left
    // are written before the read.
    m_tabCustomBet->setCurrentIndex(entry->tab);
    try {
        m_oCustomBets->GetCustomBets(kind, 0, 0);
        // The three lists share m_oCustomBets, so each tab holds on to its own rows; the next read
        // through that object may be for another kind.
        entry->rows = m_oCustomBets->rstData();
        entry->grid->SetRecordset(entry->rows);
        if (entry->rows.IsOpen() && entry->rows.RecordCount() > 0) {
            SetupGrid(kind);
        } else {
            entry->grid->setVisible(false);
            entry->noRows->setVisible(true);
        }
    } catch (const CorbaltError &e) {
        showCritical(e);
    }
    // Also runs after a failed read, so the buttons match the rows the tab still has.
    SetToolbarForTab();
}

void frmCustomBets::SetupGrid(GetDataType kind)
{
    // The entry is used without a null check, so the kind must be one that has a list; LoadGrid
    // has checked that before calling.
    GridTab *entry = gridTab(kind);
    entry->grid->setVisible(true);
    entry->noRows->setVisible(false);
    Platform::GridLayout layout;
    for (const ListColumn &column : kListColumns) {
        // For a teaser, Odds gets 1390 and is shown, Points gets -1 and is hidden, and Inactive
        // gets 0 and is shown without a set width.
        const int width = kind == Parlay ? column.parlay : kind == Teaser ? column.teaser : column.roundRobin;
        Platform::GridColumn look;
        look.field = QString::fromLatin1(column.field);
        // The heading is the query's field name itself, so renaming a field in the query changes
        // what the user reads and breaks the match with kListColumns.
        look.caption = look.field;
        look.hidden = width == kHidden;
        look.widthTwips = width > 0 ? width : 0;
        look.readOnly = true;
        look.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        layout.columns.append(look);
    }
    entry->grid->SetLayout(layout);
    entry->grid->SetFilterBarVisible(false);
    // Bookmarks are row positions counted from 1, so this selects the first row.
    if (entry->grid->RowCount() > 0)
        entry->grid->SetBookmark(1);
}

void frmCustomBets::ShowCustomBet(GetDataType kind, qint32 customBetID)
{
    // Searches the rows already loaded, so a new bet is found only after LoadGrid has run. With
    // ids 7, 12 and 9 and a wanted id of 12, the match is at position 2 and the bookmark becomes
    // 2. An id that is not in the list leaves the selection alone.
    GridTab *entry = gridTab(kind);
    if (!entry || !entry->rows.IsOpen())
        return;
    try {
        for (int position = 1; position <= entry->rows.RecordCount(); ++position) {
            if (Conv::CLng(entry->rows.ValueAt(position, 0)) == customBetID) {
                entry->grid->SetBookmark(position);
                return;
            }
        }
    } catch (const CorbaltError &) {
        // The list stays on its row.
    }
}

qint32 frmCustomBets::CurrentCustomBetID(GetDataType kind) const
{
    // Returns 0 when there is no list, no open recordset, no row or no bookmark, and also when
    // reading the id fails, so callers need no error handling of their own.
    const GridTab *entry = gridTab(kind);
    try {
        if (!entry || !entry->rows.IsOpen() || entry->grid->RowCount() == 0 || entry->grid->Bookmark().isNull())
            return 0;
        const QVariant bookmark = entry->grid->Bookmark();
        return Conv::CLng(Conv::Val(Variant::Text(entry->rows.ValueAt(bookmark.toInt(), 0))));
    } catch (const CorbaltError &) {
        return 0;
    }
}

void frmCustomBets::TabChanged(int index)
{
    // The signal arrives after the switch, so m_previousTab still names the tab just left while
    // index is the new one. Going from Reverse to Teasers writes the Reverse fields first and then
    // records Teasers as the tab to compare with next time.
    try {
        if (m_previousTab == ReverseTab || m_previousTab == IfWagerTab)
            ValidateAllControls();
        m_previousTab = index;
        SetToolbarForTab();
    } catch (const CorbaltError &e) {
        Prompts().Show(e.Description(), MsgBox::Exclamation, e.Source());
    }
}

void frmCustomBets::SetToolbarForTab()
{
    const int tab = m_tabCustomBet->currentIndex();
    const GetDataType kind = CurrentKind();
    if (GridTab *entry = gridTab(kind)) {
        // The recordset is tested as well as the grid, because a list that has not been read yet
        // has no open rows.
        const bool hasRow = entry->rows.IsOpen() && entry->grid->RowCount() > 0;
        for (const QString &key : kGridKeys)
            m_tools.value(key)->setEnabled(hasRow);
        for (auto it = m_grids.begin(); it != m_grids.end(); ++it) {
            if (it.key() != kind)
                it->noRows->setVisible(false);
        }
        // Covers a list whose first read failed before LoadGrid could choose between the grid and
        // the label.
        if (!hasRow) {
            entry->noRows->setVisible(true);
            entry->grid->setVisible(false);
        }
        m_tools.value(QStringLiteral("New"))->setEnabled(true);
        const QString word = wordOf(m_tabCustomBet->tabText(tab));
        // The tooltips become "Print parlays" and "Print teasers", while the round robin tab keeps
        // its word unchanged.
        const QString plural = tab == RoundRobinTab ? word : word + QLatin1Char('s');
        m_tools.value(QStringLiteral("New"))->setToolTip(QStringLiteral("Add custom %1 (Ctrl+N)").arg(word));
        m_tools.value(QStringLiteral("Edit"))->setToolTip(QStringLiteral("Edit selected %1 (Ctrl+E)").arg(word));
        m_tools.value(QStringLiteral("Delete"))->setToolTip(QStringLiteral("Delete %1 (Ctrl+D)").arg(word));
        m_tools.value(QStringLiteral("Print"))->setToolTip(QStringLiteral("Print %1 (Ctrl+P)").arg(plural));
    } else if (tab == ReverseTab || tab == IfWagerTab) {
        // Turning the buttons off also turns off their Ctrl keys, since the key handler checks the
        // button's state. About, Help and Exit stay usable.
        for (const QString &key : QStringList{QStringLiteral("New")} + kGridKeys)
            m_tools.value(key)->setEnabled(false);
        // These four tooltips still carry the word of the last list tab, so they are cleared;
        // Preview has a fixed text and is left out.
        for (const QString &key : {QStringLiteral("New"), QStringLiteral("Edit"), QStringLiteral("Delete"),
                                   QStringLiteral("Print")})
            m_tools.value(key)->setToolTip(QString());
        // The maximum-teams box, when its tab has one; a box that cannot take the focus is no fault.
        if (tab == IfWagerTab) {
            if (QWidget *first = m_pages.value(IfWagerTab)->findChild<QWidget *>(QStringLiteral("txtIfData_0")))
                first->setFocus(Qt::OtherFocusReason);
        }
    }
    // An empty prompt brings back the default text of the tab now selected.
    ShowStatusPrompt(QString());
}

void frmCustomBets::ShowStatusPrompt(const QString &prompt)
{
    // Indexed by tab position, so the order must follow that of the pages.
    static const QStringList defaults{
        QStringLiteral("Add or edit a customized parlay."), QStringLiteral("Add or edit a customized teaser."),
        QStringLiteral("Edit reverse information."), QStringLiteral("Edit If Wager information."),
        QStringLiteral("Add or edit a customized round robin.")};
    m_stbStatus->SetText(QStringLiteral("Prompt"), prompt.trimmed().isEmpty()
                                                       ? defaults.value(m_tabCustomBet->currentIndex())
                                                       : prompt);
    // The date is taken afresh with each prompt, as nothing here updates it on a timer. The C
    // locale keeps the month name in English whatever the system's language.
    m_stbStatus->SetText(QStringLiteral("Date"), QStringLiteral("  ") +
                                                     QLocale::c().toString(Clock::Now().date(),
                                                                           QStringLiteral("MMMM d, yyyy")) +
                                                     QStringLiteral("  "));
}

void frmCustomBets::ValidateAllControls()
{
    // Needed because a shortcut does not move the focus: a field that writes its value on losing
    // the focus would otherwise still hold unsaved text.
    for (const auto &validate : std::as_const(m_fieldValidations)) {
        try {
            validate();
        } catch (const CorbaltError &) {
            // A failing field does not keep the others from being written.
        }
    }
}

void frmCustomBets::OpenEditor(GetDataType kind, qint32 id)
{
    // A window of its own, not a child: this screen takes no keys while it is open.
    frmCustomBetMaint maint(m_connection);
    maint.SetOnAbout(m_onAbout);
    maint.SetOnHelp(m_onHelp);
    // Runs while the editor is still open. The list is read first and the row chosen second,
    // because loading puts the selection back on the first row.
    maint.SetOnSaved([this](GetDataType savedKind, qint32 savedID) {
        LoadGrid(savedKind);
        ShowCustomBet(savedKind, savedID);
    });
    maint.SetOnDeleted([this](GetDataType deletedKind) { LoadGrid(deletedKind); });
    maint.SetCustomBetKind(kind);
    // An id of 0 asks for a new bet. An error raised by either call leaves this method before the
    // window is shown, and NewCustomBet or EditCustomBet reports it.
    if (id == 0)
        maint.AddCustomBet();
    else
        maint.GetCustomBet(id);
    // Blocks until the editor closes, which keeps the local window and its callbacks into this
    // screen alive for as long as they are needed.
    maint.ShowModal();
}

void frmCustomBets::NewCustomBet()
{
    const GetDataType kind = CurrentKind();
    if (kind == 0 || !m_editor)
        return;
    // Declared outside the try, so this screen's shortcuts stay off while an error message is up
    // as well as while the editor is open.
    ScreenKit::FlagGuard keysOff(m_keysOn, false);
    try {
        m_editor(*this, kind, 0);
    } catch (const CorbaltError &e) {
        showCritical(e);
    }
}

void frmCustomBets::EditCustomBet()
{
    const GetDataType kind = CurrentKind();
    const qint32 id = CurrentCustomBetID(kind);
    // The id must be refused here when it is 0, since OpenEditor would take it as a request for a
    // new bet.
    if (kind == 0 || id <= 0 || !m_editor)
        return;
    ScreenKit::FlagGuard keysOff(m_keysOn, false);
    try {
        m_editor(*this, kind, id);
    } catch (const CorbaltError &e) {
        showCritical(e);
    }
}

void frmCustomBets::DeleteCustomBet()
{
    const GetDataType kind = CurrentKind();
    if (kind == 0)
        return;
    const QString word = wordOf(m_tabCustomBet->tabText(m_tabCustomBet->currentIndex()));
    // Wagers keep their custom bet: one in use is refused, never deleted with its wagers.
    const int answer = Prompts().Show(QStringLiteral("Are you sure you want to delete this %1?").arg(word) + kCrLf + kCrLf +
                                          QStringLiteral("Note: A custom %1 that wagers use cannot be deleted; make it "
                                                         "inactive instead.")
                                              .arg(word),
                                      MsgBox::YesNo | MsgBox::Exclamation, QStringLiteral("Warning"));
    if (answer == MsgBox::Yes) {
        try {
            m_oCustomBets->Delete(CurrentCustomBetID(kind));
        } catch (const CorbaltError &e) {
            // A refusal is an expected answer, so it is shown as a plain warning under the error's
            // source; other errors go to the critical box with their number.
            if (e.Number() == CCustomBets::kDeleteRefused)
                Prompts().Show(e.Description(), MsgBox::Exclamation, e.Source());
            else
                showCritical(e);
            // Leaves the list as it was, with the same row selected, since nothing needs reading
            // again.
            return;
        }
        LoadGrid(kind);
    }
    ShowStatusPrompt(QString());
}

ScreenKit::GridPrintInfo frmCustomBets::PrintSettings() const
{
    // Printing and previewing both take their settings from here, so the two come out with the
    // same header, footer and font.
    ScreenKit::GridPrintInfo info;
    // Uses the tab caption as it stands, which gives "Custom Teasers" or "Custom Round Robin".
    info.pageHeader = QStringLiteral("Custom ") + m_tabCustomBet->tabText(m_tabCustomBet->currentIndex());
    info.previewCaption = info.pageHeader;
    info.pageHeaderStyle = Printing::CPrint::fsCenter | Printing::CPrint::fsBold | Printing::CPrint::fsUnderline;
    info.pageFooter = ScreenKit::PrintedAt() + QString(10, QLatin1Char(' ')) + QStringLiteral("Page \\p of \\P");
    info.repeatColumnHeaders = true;
    info.previewMaximize = true;
    info.previewInitZoom = 100;
    info.fontName = QStringLiteral("Arial");
    return info;
}

void frmCustomBets::PrintGridData(Platform::DataGrid &grid)
{
    try {
        QPrinter printer(QPrinter::HighResolution);
        // A page setup function, when one is set, takes the place of the dialog. A refusal from
        // either ends the job before anything is sent to the printer.
        const bool chosen = m_pageSetup ? m_pageSetup(printer, this) : ScreenKit::ShowPageSetupDialog(printer, this);
        if (!chosen)
            return;
        // Created after the page setup, so the busy cursor does not cover the time the user spends
        // in the dialog.
        ScreenKit::BusyCursor busy;
        ScreenKit::PrintGridRows(ScreenKit::GridRowsToPrint(grid), PrintSettings(), printer);
    } catch (const CorbaltError &e) {
        showCritical(e);
    }
}

void frmCustomBets::PreviewGridData(Platform::DataGrid &grid)
{
    try {
        ScreenKit::PreviewGridRows(ScreenKit::GridRowsToPrint(grid), PrintSettings(), this, m_previewOpener);
    } catch (const CorbaltError &e) {
        showCritical(e);
    }
}

void frmCustomBets::ToolbarClick(const QString &key)
{
    // Paints the window at once, before a branch opens a modal window or starts a long print.
    repaint();
    // Null on the settings tabs, where Print and Preview therefore do nothing.
    Platform::DataGrid *grid = Grid(CurrentKind());
    if (key == QLatin1String("New")) {
        NewCustomBet();
    } else if (key == QLatin1String("Edit")) {
        EditCustomBet();
    } else if (key == QLatin1String("Delete")) {
        DeleteCustomBet();
    } else if (key == QLatin1String("Print")) {
        if (grid)
            PrintGridData(*grid);
    } else if (key == QLatin1String("Preview")) {
        if (grid)
            PreviewGridData(*grid);
    } else if (key == QLatin1String("About")) {
        if (m_onAbout)
            m_onAbout();
    } else if (key == QLatin1String("Help")) {
        if (m_onHelp)
            m_onHelp(kHelpContext);
    } else if (key == QLatin1String("Exit")) {
        close();
    }
}

bool frmCustomBets::eventFilter(QObject *watched, QEvent *event)
{
    // With the keys switched off the result is empty, and the event passes on to the control
    // untouched.
    const std::optional<ScreenKit::WindowKey> key =
        m_keysOn ? ScreenKit::KeyPressIn(this, watched, event) : std::nullopt;
    if (!key)
        return QWidget::eventFilter(watched, event);
    if (key->modifiers == Qt::NoModifier && key->key == Qt::Key_Escape) {
        // Set before close(), because closeEvent runs inside that call and reads the flag.
        m_escape = true;
        close();
        return true;
    }
    // Ctrl alone: with Shift or Alt also held the letters are the focused control's.
    if (key->modifiers != Qt::ControlModifier)
        return QWidget::eventFilter(watched, event);
    // The name must be a key given to addToolButton, as the button is used without a null check. A
    // shortcut follows its button's state, so Ctrl+N on the Reverse tab opens nothing.
    const auto click = [this](const char *name) {
        const QString button = QLatin1String(name);
        if (m_tools.value(button)->isEnabled())
            ToolbarClick(button);
        return true;
    };
    switch (key->key) {
    case Qt::Key_N:
        return click("New");
    case Qt::Key_E:
        return click("Edit");
    case Qt::Key_D:
        return click("Delete");
    case Qt::Key_P:
        return click("Print");
    case Qt::Key_V:
        return click("Preview");
    case Qt::Key_H:
        return click("Help");
    case Qt::Key_Q:
        return click("Exit");
    case Qt::Key_S: {
        const int tab = m_tabCustomBet->currentIndex();
        if (tab == ReverseTab || tab == IfWagerTab) {
            // The fields are written first, so that the save works on what is on the screen. A tab
            // without a registered save has just its fields written, and on the list tabs Ctrl+S
            // has no effect.
            ValidateAllControls();
            if (const auto save = m_tabSaves.value(tab))
                save();
        }
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void frmCustomBets::closeEvent(QCloseEvent *event)
{
    // A spontaneous close comes from the window system, such as the title bar's button. Like
    // Escape, it can arrive while a field still has the focus.
    if (event->spontaneous() || m_escape)
        ValidateAllControls();
    // The lists are read-only, so this holds only for an edit that came some other way: it is
    // asked about rather than keeping the window open without a word.
    const auto save = [this] {
        // A failed save is shown and reported as false, so the close question can tell it from a
        // completed one.
        try {
            return m_oCustomBets->Save();
        } catch (const CorbaltError &e) {
            Prompts().Show(e.Description(), MsgBox::Exclamation, e.Source());
            return false;
        }
    };
    if (!ScreenKit::MayClose(
            ScreenKit::AskAboutChanges([this] { return m_oCustomBets->DataChanged(); }, kChangedQuestion, save))) {
        // Cleared because the window stays open, and a later close must not be taken for an
        // Escape.
        m_escape = false;
        event->ignore();
        return;
    }
    event->accept();
}

void frmCustomBets::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The opening size is the smallest the window gets.
    if (!m_sized) {
        // Done on the first show only. If it ran again after the user had enlarged the window, the
        // larger size would become the minimum and the window could not be made smaller.
        m_sized = true;
        setMinimumSize(size());
    }
}

} // namespace Corbalt::CustomBets
