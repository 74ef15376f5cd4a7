/*
 * Edits one season: its year, sport, bet style and the active, weeks and ties boxes. The base
 * MaintenanceEditor runs the record's life cycle, steered by the rules from seasonRules, while
 * this class supplies the controls and the rules between them. The chosen bet style drives two of
 * the boxes: SetWeeksState and SetTiesState run when the toolbar state is set and again when the
 * user changes a combo box. After a save or a delete the browser window, if there is one, reloads
 * its grids.
 */
#include "app/reference/frmSeasonMaint.h"

#include "app/reference/MaintenanceHelpers.h"
#include "app/reference/frmSchedule.h"
#include "app/screenkit/RecordScreen.h"
#include "business/datacore/CCorbalt.h"
#include "common/Conversion.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "controls/hyperlink/HyperlinkLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Corbalt::Reference {

namespace {

// Runs in the constructor's initialiser list, before the members of frmSeasonMaint exist, so it
// must not depend on any instance.
EditorRules seasonRules()
{
    EditorRules rules;
    rules.noun = QStringLiteral("season");
    rules.kind = QStringLiteral("Season");
    rules.deleteNote = QStringLiteral("Note: This will also delete all wagers & schedule items for this season.");
    rules.helpContext = frmSeasonMaint::kHelpContext;
    rules.repaintOnToolbar = false;
    rules.busyWhileDeleting = true;
    return rules;
}

} // namespace

frmSeasonMaint::frmSeasonMaint(const Platform::Connection &connection, frmSchedule *browser, QWidget *parent)
    : MaintenanceEditor(seasonRules(), parent)
    , m_season(std::make_unique<CSeason>())
    , m_browser(browser)
{
    setObjectName(QStringLiteral("frmSeasonMaint"));
    setWindowTitle(QStringLiteral("Season Maintenance"));
    m_season->SetActiveConnection(connection);
    ConnectRecordEvents();
    // The browser's flag that holds back grid updates is lowered before the reload, so that the
    // grid is not refreshed with it still up.
    connect(m_season.get(), &CSeason::RecordDeleteComplete, this, [this] {
        if (!m_browser)
            return;
        m_browser->bDisableGridUpdate = false;
        m_browser->LoadSeasonsGrid();
    });

    auto *layout = new QVBoxLayout(m_body);
    QCheckBox *active = AddCheck(Active, QStringLiteral("Active"), QStringLiteral("Active"), m_body);
    layout->addWidget(active);
    auto *frame = new QGroupBox(QStringLiteral("Season Information"), m_body);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("Year:"), frame), 0, 0);
    QLineEdit *year = AddText(0, QStringLiteral("Year"), frame);
    year->setFixedWidth(year->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
    grid->addWidget(year, 0, 1, Qt::AlignLeft);
    // The check box text ends in a space and the row has no spacing, so the link "weeks" reads as
    // the end of the sentence while staying clickable on its own.
    auto *weeksRow = new QHBoxLayout;
    weeksRow->setSpacing(0);
    QCheckBox *weeks = AddCheck(Weeks, QStringLiteral("Weeks"), QStringLiteral("Season is based on "), frame);
    weeksRow->addWidget(weeks, 0, Qt::AlignVCenter);
    m_hlWeeks = new Controls::HyperlinkLabel(frame);
    m_hlWeeks->setObjectName(QStringLiteral("hlWeeks"));
    m_hlWeeks->SetCaption(QStringLiteral("weeks"));
    weeksRow->addWidget(m_hlWeeks, 0, Qt::AlignVCenter);
    weeksRow->addStretch();
    grid->addLayout(weeksRow, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Sport:"), frame), 1, 0);
    QComboBox *sports = AddCombo(Sport, QStringLiteral("SportID"), false, true, frame);
    grid->addWidget(sports, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Bet Style:"), frame), 2, 0);
    QComboBox *styles = AddCombo(BetStyle, QStringLiteral("BetStyleID"), false, true, frame);
    grid->addWidget(styles, 2, 1);
    QCheckBox *ties = AddCheck(Ties, QStringLiteral("Ties"), QStringLiteral("Include Ties"), frame);
    grid->addWidget(ties, 2, 2);
    grid->setColumnStretch(1, 1);
    layout->addWidget(frame);
    layout->addStretch();

    // Year, sport, active, weeks, bet style, ties.
    setTabOrder(year, sports);
    setTabOrder(sports, active);
    setTabOrder(active, weeks);
    setTabOrder(weeks, styles);
    setTabOrder(styles, ties);

    connect(m_hlWeeks, &Controls::HyperlinkLabel::Click, this, [](const QString &, bool &open) {
        open = false;
        Prompts().Show(WeeksHelp(), MsgBox::Information, QStringLiteral("Season Help"));
    });
    // The handler stays out while a record is loading. SetTiesState may clear the ties box and
    // commit it, which must not happen while the controls are only partly filled.
    for (QComboBox *box : {sports, styles})
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            if (Loading())
                return;
            SetWeeksState();
            SetTiesState();
        });

    // Every sport by name and every bet style in its order, active or not.
    try {
        CCorbalt corbalt;
        corbalt.SetActiveConnection(connection);
        ScreenKit::ComboListBox sportBox(*sports);
        corbalt.GetData(GetDataType::Sport, &sportBox, QVariant(), false);
        ScreenKit::ComboListBox styleBox(*styles);
        corbalt.GetData(GetDataType::BetStyle, &styleBox, QVariant(), false);
    } catch (const CorbaltError &e) {
        ShowCriticalError(e);
    }
    // Filling an empty combo box selects its first entry; without this a sport and a bet style
    // would look chosen before any record is shown.
    sports->setCurrentIndex(-1);
    styles->setCurrentIndex(-1);
    RefreshPrompt();
    WatchKeys();
    SetDesignSize(QSize(5300, 3200));
}

frmSeasonMaint::~frmSeasonMaint() = default;

QString frmSeasonMaint::WeeksHelp()
{
    return QStringLiteral("If this box is checked, a season can be set up based on weeks instead of specific ") +
           QStringLiteral("dates. For example, a football season is in terms of weeks (i.e. Week 1, Week 2, etc.) and ") +
           QStringLiteral("a basketball season is based on game dates.");
}

// The focus is set last, since a box that is still disabled cannot take it.
void frmSeasonMaint::AddSeason()
{
    AddRecord();
    txtData(0)->setFocus();
}

void frmSeasonMaint::GetSeason(qint32 lSeasonID)
{
    GetRecord(lSeasonID);
}

void frmSeasonMaint::txtData_Validate(int index)
{
    // The year is written as the number typed; an empty box gives 0, which the save refuses.
    try {
        const Platform::Recordset &row = Row();
        // Index 0 is the year, the one text box here. IsOpen is tested before the position, so a
        // closed recordset is not asked for it, and with no current row nothing is written.
        if (index != 0 || !row.IsOpen() || row.IsEOF() || row.IsBOF())
            return;
        Row().SetValue(QStringLiteral("Year"), static_cast<int>(Conv::Val(txtData(0)->text())));
    } catch (const CorbaltError &e) {
        WriteFailed(e);
    }
}

// Active is left out on purpose of the locking: a season that may not be edited can still be
// switched on or off, as DefaultPrompt tells the user. Weeks is enabled here without regard to the
// bet style, so SetWeeksState has to run afterwards.
void frmSeasonMaint::EnableFields()
{
    const bool editable = RowEditable();
    PaintBox(txtData(0), editable);
    cboData(Sport)->setEnabled(editable);
    cboData(BetStyle)->setEnabled(editable);
    chkData(Weeks)->setEnabled(editable);
}

// Delete copies the state of New, so it is off while a season is being added.
void frmSeasonMaint::SetToolbarState()
{
    EnableButton(QStringLiteral("Save"), true);
    EnableButton(QStringLiteral("Undo"), true);
    EnableButton(QStringLiteral("Delete"), ButtonEnabled(QStringLiteral("New")));
    SetWeeksState();
    SetTiesState();
}

// A season with the bet style "Future" cannot be based on weeks, so the box is cleared and locked.
// The style is recognised by its displayed text, exact in case, so renaming it in the list would
// switch this rule off. Changing to another style unlocks the box but does not tick it again.
void frmSeasonMaint::SetWeeksState()
{
    QCheckBox *weeks = chkData(Weeks);
    if (cboData(BetStyle)->currentText().trimmed() == QLatin1String("Future")) {
        weeks->setChecked(false);
        weeks->setEnabled(false);
    } else {
        weeks->setEnabled(RowEditable());
    }
}

// Ties apply to the "Money Line" style alone, again matched by its displayed text. For other
// styles the box is cleared and hidden. chkData_Validate is called by hand because clearing the
// box in code is not the user leaving it: a ticked box followed by a change of style would
// otherwise leave the old value in the record.
void frmSeasonMaint::SetTiesState()
{
    QCheckBox *ties = chkData(Ties);
    if (cboData(BetStyle)->currentText().trimmed() == QLatin1String("Money Line")) {
        ties->setEnabled(true);
        ties->setVisible(true);
        return;
    }
    ties->setChecked(false);
    ties->setEnabled(false);
    ties->setVisible(false);
    chkData_Validate(Ties);
}

// The locked year is tested first, whether it is disabled or read-only, because the New button
// says nothing about whether the season may be edited.
QString frmSeasonMaint::DefaultPrompt() const
{
    if (!txtData(0)->isEnabled() || txtData(0)->isReadOnly())
        return QStringLiteral("Indicate if the season is active or not.");
    if (ButtonEnabled(QStringLiteral("New")))
        return QStringLiteral("Update season information.");
    return QStringLiteral("Add new season information.");
}

// The seasons grid is reloaded first so that a newly added season is there to be shown; its
// schedule is loaded last.
void frmSeasonMaint::RefreshBrowserAfterSave()
{
    if (!m_browser)
        return;
    // The browser's schedule stays while its editor is open; the editor loads it for the season.
    m_browser->LoadSeasonsGrid();
    m_browser->ShowSeason(RecordKey());
    m_browser->LoadSchedulesGrid(RecordKey());
}

// Returning true consumes the key. Control characters such as Backspace (8) pass, "7" (55) passes,
// and "a" (97) is refused because ValChar gives 0 for it. Codes above 255 are refused before
// ValChar is asked.
bool frmSeasonMaint::ScreenKey(QObject *watched, QKeyEvent *event)
{
    if (watched != txtData(0))
        return false;
    const QString typed = event->text();
    if (typed.size() != 1 || typed.at(0).unicode() < 32)
        return false;
    const ushort code = typed.at(0).unicode();
    return code > 255 || m_common.ValChar(code, QStringLiteral("[0-9]"), true) == 0;
}

} // namespace Corbalt::Reference
