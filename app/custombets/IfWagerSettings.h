#pragma once

#include "app/custombets/TabFields.h"

#include <QObject>
#include <QString>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Corbalt {
class CCustomBets;
}

namespace Corbalt::CustomBets {

class frmCustomBets;

// The If Wager tab of the setup screen: the largest number of picks and the wager amounts of
// the If Action Wager and If Win Wager custom bets, which always get the same values, and what
// the two kinds mean.
class IfWagerSettings final : public QObject
{
    Q_OBJECT

public:
    IfWagerSettings(frmCustomBets &screen, CCustomBets &ifWagerBets);

    void SetProblemWindow(ProblemWindow window) { m_problemWindow = std::move(window); }
    // The product's name, which the explanation begins with.
    void SetProductName(const QString &name) { m_productName = name; }

    void SetIfWagerTabTexts();
    // Shows the stored values and completes the pair: item 1 the If Action Wager, item 2 the If
    // Win Wager, the missing one added in memory with the stored one's values.
    void LoadIfWagerControls();
    void txtIfData_Validate(int index);
    void cmdIfSave_Click();

    QLineEdit *txtIfData(int index) const { return m_txtIfData.at(size_t(index)); }
    QLabel *lblIfMessage1() const { return m_lblIfMessage1; }
    QLabel *lblIfMessage2() const { return m_lblIfMessage2; }
    QPushButton *cmdIfSave() const { return m_cmdIfSave; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BeforeRecordSave();
    void RecordInvalid();

    frmCustomBets &m_screen;
    CCustomBets &m_oIfWagerCustomBet;
    ProblemWindow m_problemWindow;
    QString m_productName = QStringLiteral("Corbalt");
    std::array<QLineEdit *, 2> m_txtIfData{};
    QLabel *m_lblIfMessage1 = nullptr;
    QLabel *m_lblIfMessage2 = nullptr;
    QPushButton *m_cmdIfSave = nullptr;
};

} // namespace Corbalt::CustomBets
