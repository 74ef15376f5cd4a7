#pragma once

#include "app/reference/MaintenanceEditor.h"
#include "business/reference/CTeam.h"

#include <QPointer>

#include <memory>

namespace Corbalt::Reference {

class frmSportsTeams;

// One team: its sport and its name. The sports and teams screen opens it for the sport it has
// selected (lSportID) to add a team or edit one; after a save its teams grid lists and selects
// the team, after a delete it lists the sport's teams again. A team whose Editable is not 1 came
// with the book: it opens read-only and is never asked about on closing.
class frmTeamMaint final : public MaintenanceEditor
{
    Q_OBJECT

public:
    static constexpr int kHelpContext = 1540;

    // browser: the screen whose teams grid follows the saves (not owned; none in a test of the
    // editor alone).
    explicit frmTeamMaint(const Platform::Connection &connection, frmSportsTeams *browser = nullptr,
                          QWidget *parent = nullptr);
    ~frmTeamMaint() override;

    qint32 lSportID() const { return m_lSportID; }
    void SetlSportID(qint32 sportID) { m_lSportID = sportID; }

    void AddTeam();
    void GetTeam(qint32 lTeamID);

    CTeam &Team() { return *m_team; }

protected:
    CDataObject &Record() override { return *m_team; }
    const CDataObject &Record() const override { return *m_team; }
    QString KeyColumn() const override { return QStringLiteral("TeamID"); }
    void ReadRow(qint32 key) override { m_team->GetTeams(m_lSportID, key); }
    void ReadNewRow() override { m_team->GetTeams(m_lSportID, -1); }
    bool SaveRow() override { return m_team->Save(); }
    void DeleteRow(qint32 key) override { m_team->Delete(key); }
    void RefreshBrowserAfterSave() override;
    void RefreshBrowserAfterDelete() override;
    void SetToolbarState() override;
    QString DefaultPrompt() const override;
    bool RecordChanged() const override;

private:
    std::unique_ptr<CTeam> m_team;
    QPointer<frmSportsTeams> m_browser;
    qint32 m_lSportID = 0;
};

} // namespace Corbalt::Reference
