#pragma once

#include "common/CCommon.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Corbalt::ScreenKit {
class KeyedStatusBar;
}

namespace Corbalt::WagerCommands {

// "Buy Points": points bought on one pick, each half point at a price. The caller sets, in this
// order, BuyPoints, Price, BuyPointsMax, Pick and CurrentLine (the pick before the line: the line
// reads whether the pick is a total), fills the title with the game, shows the window modally
// and reads BuyPoints and Price afterwards. They change only when OK accepts the entry (blank
// points: nothing bought, both blank); Cancel and the close box leave the caller's values.
//
// While the clerk types, the line box shows the line the points give (green while none are
// bought, red when some are or a message stands there).
class frmBuyPoints : public QDialog
{
    Q_OBJECT

public:
    explicit frmBuyPoints(QWidget *parent = nullptr);

    QString BuyPoints() const { return m_buyPoints; }
    void SetBuyPoints(const QString &points);
    QString Price() const { return m_price; }
    void SetPrice(const QString &price);
    // The most points this pick may take; blank: no limit.
    QString BuyPointsMax() const { return m_buyPointsMax; }
    void SetBuyPointsMax(const QString &most);
    // The pick's line or total before any points.
    QString CurrentLine() const { return m_currentLine; }
    void SetCurrentLine(const QString &line);
    // A team, or "Over" or "Under" for a total.
    QString Pick() const;
    void SetPick(const QString &pick);
    void SetTitle(const QString &game);

    void ShowBuyPointsPrompt(const QString &text);
    void txtBuyPoints_Change();
    void cmdOK_Click();

    QLineEdit *txtBuyPoints() const { return m_txtBuyPoints; }
    QLineEdit *txtPrice() const { return m_txtPrice; }
    QLineEdit *txtLine() const { return m_txtLine; }
    QLineEdit *txtPick() const { return m_txtPick; }
    ScreenKit::KeyedStatusBar *stbStatus() const { return m_stbStatus; }

    // The line as the box writes it: the shortest decimal form, no zero before the point (".5").
    static QString LineText(double value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool IsTotal() const;
    void showLine(const QString &text, bool bought);
    bool filterKey(QLineEdit *box, const QString &typed);

    QLabel *m_lblTitle;
    QLineEdit *m_txtPick;
    QLineEdit *m_txtLine;
    QLineEdit *m_txtBuyPoints;
    QLineEdit *m_txtPrice;
    QPushButton *m_cmdOK;
    QPushButton *m_cmdCancel;
    ScreenKit::KeyedStatusBar *m_stbStatus;
    QString m_buyPoints;
    QString m_price;
    QString m_buyPointsMax;
    QString m_currentLine;
    CCommon m_common;
};

} // namespace Corbalt::WagerCommands
