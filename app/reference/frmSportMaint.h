#pragma once

#include "app/reference/MaintenanceEditor.h"
#include "business/reference/CSport.h"
#include "common/CCommon.h"

#include <QPointer>

#include <memory>

class QLineEdit;

namespace Corbalt::Reference {

class frmSportsTeams;

// One sport: its name, whether it is active, the line above which its games go inactive, and
// the price and most points of bought points. A fixed sport (Editable not 1) keeps its name and
// cannot be deleted; its line limit is the one field only a fixed sport may change. The sports
// and teams screen opens it; after a save the sports grid lists and selects the sport and the
// teams grid shows its teams, after a delete both grids are read again.
class frmSportMaint final : public MaintenanceEditor
{
    Q_OBJECT

public:
    static constexpr int kHelpContext = 1570;
    static constexpr int kMinimumHeightTwips = 5000;
    enum Box { Name = 0, Price = 1, MaxPoints = 2, LineLimit = 3 };

    explicit frmSportMaint(const Platform::Connection &connection, frmSportsTeams *browser = nullptr,
                           QWidget *parent = nullptr);
    ~frmSportMaint() override;

    void AddSport();
    void GetSport(qint32 lSportID);

    CSport &Sport() { return *m_sport; }

    void txtData_Validate(int index) override;

protected:
    CDataObject &Record() override { return *m_sport; }
    const CDataObject &Record() const override { return *m_sport; }
    QString KeyColumn() const override { return QStringLiteral("SportID"); }
    void ReadRow(qint32 key) override { m_sport->GetSports(key); }
    void ReadNewRow() override { m_sport->GetSports(-1); }
    bool SaveRow() override { return m_sport->Save(); }
    void DeleteRow(qint32 key) override { m_sport->Delete(key); }
    void RefreshBrowserAfterSave() override;
    void EnableFields() override;
    void SetToolbarState() override;
    QString DefaultPrompt() const override;
    bool ScreenKey(QObject *watched, QKeyEvent *event) override;
    void TextFocus(int index, bool in, Qt::FocusReason reason) override;

private:
    // Whether the key is refused by the box's pattern (after a whole selection was cleared).
    bool refusedKey(QLineEdit *box, int index, const QString &typed);

    std::unique_ptr<CSport> m_sport;
    QPointer<frmSportsTeams> m_browser;
    CCommon m_common;
};

} // namespace Corbalt::Reference
