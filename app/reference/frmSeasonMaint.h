#pragma once

#include "app/reference/MaintenanceEditor.h"
#include "business/reference/CSeason.h"
#include "common/CCommon.h"

#include <QPointer>

#include <memory>

namespace Corbalt::Controls {
class HyperlinkLabel;
}

namespace Corbalt::Reference {

class frmSchedule;

// One season: its sport and year, its bet style, whether its games go by weeks, whether ties
// count (money-line seasons only) and whether it is active. A futures season has no weeks; any
// style but "Money Line" writes Ties 0 at once. A fixed season (Editable not 1) lets only the
// active and ties flags change. The seasons and schedule screen opens it; a save lists and selects
// the season there with its schedule, a delete reads the seasons again.
class frmSeasonMaint final : public MaintenanceEditor
{
    Q_OBJECT

public:
    static constexpr int kHelpContext = 1580;
    enum Check { Active = 0, Weeks = 1, Ties = 2 };
    enum Combo { Sport = 0, BetStyle = 1 };

    explicit frmSeasonMaint(const Platform::Connection &connection, frmSchedule *browser = nullptr,
                            QWidget *parent = nullptr);
    ~frmSeasonMaint() override;

    void AddSeason();
    void GetSeason(qint32 lSeasonID);

    CSeason &Season() { return *m_season; }
    Controls::HyperlinkLabel *hlWeeks() const { return m_hlWeeks; }
    // The weeks box follows the bet style; the ties box shows for "Money Line" only.
    void SetWeeksState();
    void SetTiesState();
    // The help of the weeks link.
    static QString WeeksHelp();

    void txtData_Validate(int index) override;

protected:
    CDataObject &Record() override { return *m_season; }
    const CDataObject &Record() const override { return *m_season; }
    QString KeyColumn() const override { return QStringLiteral("SeasonID"); }
    void ReadRow(qint32 key) override { m_season->GetSeasons(key); }
    void ReadNewRow() override { m_season->GetSeasons(-1); }
    bool SaveRow() override { return m_season->Save(); }
    void DeleteRow(qint32 key) override { m_season->Delete(key); }
    void RefreshBrowserAfterSave() override;
    void EnableFields() override;
    void SetToolbarState() override;
    QString DefaultPrompt() const override;
    bool ScreenKey(QObject *watched, QKeyEvent *event) override;

private:
    std::unique_ptr<CSeason> m_season;
    QPointer<frmSchedule> m_browser;
    Controls::HyperlinkLabel *m_hlWeeks = nullptr;
    CCommon m_common;
};

} // namespace Corbalt::Reference
