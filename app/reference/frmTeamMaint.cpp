/*
 * Builds the editor window for one team, a sport list and a name box, on top of the record
 * handling of MaintenanceEditor. AddTeam and GetTeam hand over to the base class, and m_team does
 * the reading, saving and deleting behind the overrides. Reads and grid reloads alike go by
 * m_lSportID, so SetlSportID has to be called before AddTeam or GetTeam. After a save or delete
 * the browser's teams grid is loaded again, if there is a browser.
 */
#include "app/reference/frmTeamMaint.h"

#include "app/reference/MaintenanceHelpers.h"
#include "app/reference/frmSportsTeams.h"
#include "business/datacore/CCorbalt.h"
#include "business/datacore/CEnum.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Corbalt::Reference {

namespace {

EditorRules teamRules()
{
    EditorRules rules;
    rules.noun = QStringLiteral("team");
    rules.kind = QStringLiteral("Team");
    rules.deleteNote = QStringLiteral("Note: This will also delete all wagers made on this team & any games scheduled.");
    rules.helpContext = frmTeamMaint::kHelpContext;
    return rules;
}

} // namespace

frmTeamMaint::frmTeamMaint(const Platform::Connection &connection, frmSportsTeams *browser, QWidget *parent)
    : MaintenanceEditor(teamRules(), parent)
    , m_team(std::make_unique<CTeam>())
    , m_browser(browser)
{
    setObjectName(QStringLiteral("frmTeamMaint"));
    setWindowTitle(QStringLiteral("Team Maintenance"));
    m_team->SetActiveConnection(connection);
    ConnectRecordEvents();

    auto *layout = new QVBoxLayout(m_body);
    auto *frame = new QGroupBox(QStringLiteral("Team Information"), m_body);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("Sport:"), frame), 0, 0);
    // Combos and text boxes are numbered apart: this list is cboData(0) and the name box below is
    // txtData(0).
    QComboBox *sports = AddCombo(0, QStringLiteral("SportID"), false, true, frame);
    grid->addWidget(sports, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Team:"), frame), 1, 0);
    grid->addWidget(AddText(0, QStringLiteral("Team"), frame), 1, 1);
    grid->setColumnStretch(1, 1);
    layout->addWidget(frame);
    layout->addStretch();

    // Every sport, active or not, by name.
    try {
        ScreenKit::ComboListBox box(*sports);
        CCorbalt corbalt;
        corbalt.SetActiveConnection(connection);
        // A failure here is shown and construction goes on, so the window can open with no sports
        // in its list.
        corbalt.GetData(GetDataType::Sport, &box, QVariant(), false);
    } catch (const CorbaltError &e) {
        ShowCriticalError(e);
    }
    // Qt makes the first item added to an empty combo box current; -1 undoes that, so no sport
    // looks chosen before a row is loaded.
    sports->setCurrentIndex(-1);
    RefreshPrompt();
    WatchKeys();
    SetDesignSize(QSize(4590, 2325));
}

frmTeamMaint::~frmTeamMaint() = default;

void frmTeamMaint::AddTeam()
{
    AddRecord();
    txtData(0)->setFocus();
}

void frmTeamMaint::GetTeam(qint32 lTeamID)
{
    GetRecord(lTeamID);
}

void frmTeamMaint::SetToolbarState()
{
    const bool editable = RowEditable();
    EnableButton(QStringLiteral("Save"), editable);
    EnableButton(QStringLiteral("Undo"), editable);
    // New is off while a team is being added, so Delete stays off for a row not yet saved.
    EnableButton(QStringLiteral("Delete"), editable && ButtonEnabled(QStringLiteral("New")));
}

QString frmTeamMaint::DefaultPrompt() const
{
    // Save is tested first because a fixed team can have New enabled too and would otherwise get
    // the update prompt. The text follows the buttons, so they must be set before it is asked for.
    if (!ButtonEnabled(QStringLiteral("Save")))
        return QStringLiteral("Changes are not permitted.");
    if (ButtonEnabled(QStringLiteral("New")))
        return QStringLiteral("Update team information.");
    return QStringLiteral("Add new team information.");
}

bool frmTeamMaint::RecordChanged() const
{
    // A fixed team is never asked about.
    const Platform::Recordset &row = m_team->rstData();
    // The position tests come before Value, which needs a current row. A CorbaltError here counts
    // as unchanged; one from DataChanged below reaches the caller.
    try {
        if (!row.IsOpen() || row.IsEOF() || row.IsBOF() || !IsEditable(row.Value(QStringLiteral("Editable"))))
            return false;
    } catch (const CorbaltError &) {
        return false;
    }
    return m_team->DataChanged();
}

void frmTeamMaint::RefreshBrowserAfterSave()
{
    // The QPointer turns null when the screen is destroyed first, and is null when none was given.
    if (!m_browser)
        return;
    m_browser->LoadTeamsGrid(m_lSportID);
    // ShowTeam looks through the rows the grid holds, so the reload has to come first for a newly
    // added team to be found.
    m_browser->ShowTeam(RecordKey());
}

void frmTeamMaint::RefreshBrowserAfterDelete()
{
    if (m_browser)
        m_browser->LoadTeamsGrid(m_lSportID);
}

} // namespace Corbalt::Reference
