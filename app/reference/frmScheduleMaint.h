#pragma once

#include "app/screenkit/RecordScreen.h"
#include "business/games/CSchedules.h"
#include "common/CCommon.h"

#include <QPointer>

#include <functional>
#include <memory>

class QGroupBox;
class QLabel;

namespace Corbalt::Controls {
class HyperlinkLabel;
}

namespace Corbalt::Reference {

class frmSchedule;

// One item of a season's schedule: a game (away at home, on a date, in a week for a season by
// weeks, at a time) or, in a futures season, a proposition (an entity of the sport, an event date
// and fractional odds). It edits the one item its collection holds; the fields are written into
// the item as the user leaves them and checked by the collection's save. An item the schedule
// download added keeps its teams and odds. The seasons and schedule screen opens it and shows the
// saved item in its schedule.
class frmScheduleMaint final : public ScreenKit::RecordScreen
{
    Q_OBJECT

public:
    static constexpr int kHelpContext = 1590;
    static constexpr int kDoubleHeaderHelp = 1820;
    enum Text { GameTime = 0, Odds = 1 };
    enum Team { Away = 0, Home = 1 };

    explicit frmScheduleMaint(const Platform::Connection &connection, frmSchedule *browser = nullptr,
                              QWidget *parent = nullptr);
    ~frmScheduleMaint() override;

    // Set by the opener before SetupForm.
    qint32 lSeasonID = 0;
    qint32 lSportID = 0;
    bool bFutures = false;
    bool bWeeks = false;

    void SetLoadingFlag(bool *loading) { m_loading = loading ? loading : &m_ownLoading; }
    void SetOnRecordsDeleted(std::function<void()> deleted) { m_onRecordsDeleted = std::move(deleted); }
    // The wager book, through which a delete takes the wagers on the game (not owned).
    void SetWagerRemover(WagerRemover *remover) { m_schedules->SetWagerRemover(remover); }

    // Arranges the window for a proposition or a game; the sport is the season's (its name decides
    // the double header link).
    void SetupForm(const QString &seasonSport);
    void AddSchedule();
    void GetSchedule(qint32 lScheduleID);

    qint32 ScheduleKey() const { return m_lScheduleID; }
    CSchedules &oSchedules() { return *m_schedules; }
    Controls::HyperlinkLabel *hlDoubleHeader() const { return m_hlDoubleHeader; }
    QLabel *Caption(const QString &name) const;
    QGroupBox *fraTeams() const { return m_fraTeams; }

    void LoadControls() override;
    void txtData_Validate(int index) override;
    void cboData_Validate(int index) override;
    void luData_Validate(int index) override;
    void dtData_Validate(int index) override;

    // The time box's rule on leaving it: "7:30 PM" becomes "07:30 PM" while shorter than the
    // field; other texts stay as typed.
    static QString PaddedTime(const QString &text, int fieldLength);
    // Whether a character typed into the time box (upper-cased first) or the odds box is taken.
    static bool TimeKeyAccepted(const QString &boxText, QChar typed);
    static bool OddsKeyAccepted(const QString &boxText, QChar typed);

protected:
    Platform::Recordset &Row() override { return m_noRow; }
    bool SaveRecord() override;
    void UndoChanges() override;
    void NewRecord() override;
    void DeleteRecord() override;
    int HelpContext() const override { return m_doubleHeaderHelp ? kDoubleHeaderHelp : kHelpContext; }
    bool RecordChanged() const override;
    bool SaveBeforeClose() override;
    void ToolbarClick(const QString &key) override;
    bool ScreenKey(QObject *watched, QKeyEvent *event) override;
    void TextFocus(int index, bool in, Qt::FocusReason reason) override;

private:
    CSchedule *item() const;
    CField *field(const QWidget *control) const;
    void SetToolbarState();
    void SetStatusPrompt(const QString &text = QString());
    QString StandardPrompt() const;
    bool buttonEnabled(const QString &key) const;
    void enableButton(const QString &key, bool enabled);
    void afterSave();

    std::unique_ptr<CSchedules> m_schedules;
    QPointer<frmSchedule> m_browser;
    Platform::Recordset m_noRow; // the fields are the item's, not a row's
    qint32 m_lScheduleID = 0;
    bool m_ownLoading = false;
    bool *m_loading = &m_ownLoading;
    bool m_warningRefused = false;
    bool m_doubleHeaderHelp = false;
    std::function<void()> m_onRecordsDeleted;
    CCommon m_common;
    QGroupBox *m_fraTeams = nullptr;
    QGroupBox *m_frame = nullptr;
    Controls::HyperlinkLabel *m_hlDoubleHeader = nullptr;
    QMap<QString, QLabel *> m_captions;
};

} // namespace Corbalt::Reference
