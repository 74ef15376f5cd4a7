#pragma once

#include "app/custombets/TabFields.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace Corbalt {
class CCustomBets;
class CReverse;
}

namespace Corbalt::CustomBets {

class frmCustomBets;

// The Reverse tab of the setup screen: the wager amounts, sports and bet styles of the two- and
// three-team reverse custom bets, saved together, and the payout table of ReverseSetup, each
// value written when its box is left.
class ReverseSettings final : public QObject
{
    Q_OBJECT

public:
    // The outcome codes in the order of their rows: two-team, then three-team.
    static const QStringList &OutcomeCodes();

    ReverseSettings(frmCustomBets &screen, CCustomBets &reverseBets, CReverse &reverse);

    void SetProblemWindow(ProblemWindow window) { m_problemWindow = std::move(window); }

    void SetReverseTabTexts();
    void LoadReverseControls();
    void txtRevData_Validate();
    // A payout box of the code ("2-110") left: its row written when its text changed.
    void PayoutValidate(const QString &code, bool take);
    void cmdSave_Click();

    QLineEdit *txtRevData() const { return m_txtRevData; }
    QListWidget *lstRevData(int index) const { return m_lstRevData.at(size_t(index)); }
    QTabWidget *tabReverseTeams() const { return m_tabReverseTeams; }
    QLineEdit *TakeBox(const QString &code) const { return m_boxes.value(code).take; }
    QLineEdit *PayBox(const QString &code) const { return m_boxes.value(code).pay; }
    QLabel *lblMessage() const { return m_lblMessage; }
    QPushButton *cmdSave() const { return m_cmdSave; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct PayoutBoxes
    {
        QLineEdit *take = nullptr;
        QLineEdit *pay = nullptr;
    };
    void buildPayoutTable(QWidget *page, int teams);
    // Moves the rows onto the code's row of the kind; false when it has none.
    bool findPayoutRow(const QString &code, const QString &subCategory);
    void BeforeRecordSave();
    void RecordSaveComplete();
    void RecordInvalid();

    frmCustomBets &m_screen;
    CCustomBets &m_oARCustomBet;
    CReverse &m_oReverse;
    ProblemWindow m_problemWindow;
    QLineEdit *m_txtRevData = nullptr;
    std::array<QListWidget *, 2> m_lstRevData{};
    QTabWidget *m_tabReverseTeams = nullptr;
    QHash<QString, PayoutBoxes> m_boxes; // by outcome code
    QHash<const QLineEdit *, QString> m_written; // a payout box's text when loaded or last written
    QLabel *m_lblMessage = nullptr;
    QPushButton *m_cmdSave = nullptr;
};

} // namespace Corbalt::CustomBets
