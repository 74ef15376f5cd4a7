#pragma once

#include "app/screenkit/CloseQuestion.h"
#include "app/screenkit/RecordScreen.h"
#include "business/accounts/CCustomBets.h"
#include "business/datacore/CEnum.h"

#include <functional>
#include <memory>

class QGridLayout;
class QGroupBox;
class QLabel;

namespace Corbalt::CustomBets {

// The close question of the custom bet window and of the custom bets screen.
inline const ScreenKit::SaveQuestion kChangedQuestion{
    QStringLiteral("The information has changed.\r\n\r\nDo you want to save your changes?"),
    QStringLiteral("Information Changed")};

// One custom parlay, teaser or round robin: its teams, odds, spread and over/under points (or
// ways), sport and the active switch. One form serves the three kinds; it shows the fields the
// kind uses and words its captions and messages with the kind's name. The setup screen opens it
// for a new custom bet (AddCustomBet) or a stored one (GetCustomBet) and hears of every save and
// delete. The save's checks are the collection's; the dialog runs no SQL.
class frmCustomBetMaint final : public ScreenKit::RecordScreen
{
    Q_OBJECT

public:
    static constexpr int kHelpContext = 170;
    enum Field { Teams = 0, Odds = 1, Points = 2, OUPoints = 3 };

    explicit frmCustomBetMaint(const Platform::Connection &connection, QWidget *parent = nullptr);
    ~frmCustomBetMaint() override;

    GetDataType CustomBetKind() const { return m_kind; }
    // Set before AddCustomBet or GetCustomBet: Parlay, Teaser or RoundRobin.
    void SetCustomBetKind(GetDataType kind);
    // A new, empty custom bet of the kind. Failures are raised to the opener.
    void AddCustomBet();
    // The stored custom bet of that key.
    void GetCustomBet(qint32 lCustomBetID);

    // The setup screen's list of the kind is read again after a save (and put on the saved row)
    // and after a delete.
    void SetOnSaved(std::function<void(GetDataType kind, qint32 customBetID)> saved) { m_onSaved = std::move(saved); }
    void SetOnDeleted(std::function<void(GetDataType kind)> deleted) { m_onDeleted = std::move(deleted); }
    // The window that lists the problems of a refused save; by default the message window.
    using ProblemWindow = std::function<void(const QString &caption, const QString &text)>;
    void SetProblemWindow(ProblemWindow window) { m_problemWindow = std::move(window); }

    QString KindName() const;
    qint32 CurrentCustomBetID() const { return m_currentCustomBet; }
    CCustomBets &oCustomBet() { return *m_oCustomBet; }
    QGroupBox *Frame() const { return m_fraCustomBet; }
    QLabel *TeaserNote() const { return m_lblTeaser; }
    QLabel *FieldLabel(Field field) const;
    QLabel *SportLabel() const { return m_lblSport; }
    // Lays the form out for the kind; the same result however often it runs.
    void SetupForm();
    void ShowStatusPrompt(const QString &prompt);

    void LoadControls() override;
    void txtData_Validate(int index) override;
    void cboData_Validate(int index) override;
    void chkData_Validate(int index) override;

    // The teaser rule of the note beside the teaser's rows.
    static QString TeaserRule();

protected:
    Platform::Recordset &Row() override { return m_oCustomBet->rstData(); }
    bool SaveRecord() override;
    void UndoChanges() override;
    void NewRecord() override;
    void DeleteRecord() override;
    int HelpContext() const override { return kHelpContext; }
    bool RecordChanged() const override { return m_oCustomBet->DataChanged(); }
    void ToolbarClick(const QString &key) override;
    bool ScreenKey(QObject *watched, QKeyEvent *event) override;
    void TextFocus(int index, bool in, Qt::FocusReason reason) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Whether the kind shows the field (a hidden one is never written).
    bool usesText(int index) const;
    bool usesSport() const { return m_kind == Teaser; }
    CField *fieldOf(const QWidget *control);
    void setKeyFieldsEnabled(bool enabled);
    void setSavedButtons(bool saved);
    void RecordInvalid();
    void RecordSaveComplete();
    // The mask of a key typed into a text box, by the box and its whole text.
    QString keyMask(int index) const;

    std::unique_ptr<CCustomBets> m_oCustomBet;
    GetDataType m_kind = Parlay;
    GetDataType m_sizedKind = GetDataType(0); // the kind the window was last sized for
    qint32 m_currentCustomBet = 0;
    std::function<void(GetDataType, qint32)> m_onSaved;
    std::function<void(GetDataType)> m_onDeleted;
    ProblemWindow m_problemWindow;

    QGroupBox *m_fraCustomBet = nullptr;
    QGridLayout *m_rows = nullptr;
    QLabel *m_lblTeams = nullptr;
    QLabel *m_lblOdds = nullptr;
    QLabel *m_lblPoints = nullptr;
    QLabel *m_lblOUPoints = nullptr;
    QLabel *m_lblSport = nullptr;
    QLabel *m_lblTeaser = nullptr;
};

} // namespace Corbalt::CustomBets
