#pragma once

#include "platform/recordset/Connection.h"

#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

namespace Corbalt::Platform {

// The wager amount box with its calculator button. The button previews what the amount in the
// box pays: it raises BeforeCalculate (the screen fills in the wager, bet type, date, season and
// custom bet), prices the amount through the screen's payout function and raises
// AmountCalculated, always in that order. Value reads "1,234.50" as "1234.50": the amount goes on
// without thousands separators.
class XBWagrex final : public QWidget
{
    Q_OBJECT

public:
    using PayoutFunction = std::function<QString(const QString &amount)>;

    explicit XBWagrex(QWidget *parent = nullptr);

    // The amount as text: a valid amount without "$" and separators, anything else as typed.
    QString Value() const;
    // What the box shows.
    QString Text() const;
    void SetValue(const QString &value);
    QString DataField() const { return m_dataField; }
    void SetDataField(const QString &field) { m_dataField = field; }
    QString DataFormat() const { return m_dataFormat; }
    void SetDataFormat(const QString &format) { m_dataFormat = format; }
    bool ButtonVisible() const { return m_buttonVisible; }
    void SetButtonVisible(bool visible);
    bool Editable() const { return m_editable; }
    void SetEditable(bool editable);

    // What BeforeCalculate fills in for the screen's pricing; kept, never read by the box.
    QObject *Wagers() const { return m_wagers; }
    void SetWagers(QObject *wagers) { m_wagers = wagers; }
    QString CustomBet() const { return m_customBet; }
    void SetCustomBet(const QString &customBet) { m_customBet = customBet; }
    QString DateOrWeek() const { return m_dateOrWeek; }
    void SetDateOrWeek(const QString &dateOrWeek) { m_dateOrWeek = dateOrWeek; }
    qint32 SeasonID() const { return m_seasonID; }
    void SetSeasonID(qint32 id) { m_seasonID = id; }
    qint32 CustomBetID() const { return m_customBetID; }
    void SetCustomBetID(qint32 id) { m_customBetID = id; }
    Connection ActiveConnection() const { return m_connection; }
    void SetActiveConnection(const Connection &connection) { m_connection = connection; }

    void SetPayoutFunction(PayoutFunction payout) { m_payout = std::move(payout); }
    // The payout of the last calculation; empty before one or when the amount was not valid.
    QString Payout() const { return m_lastPayout; }
    // The calculator button: false (and no events) when the box holds no valid amount.
    bool Calculate();

    QLineEdit *Editor() const { return m_edit; }

signals:
    void Validate(short &cancel);
    void BeforeCalculate();
    void AmountCalculated();
    void HelpRequest();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_edit;
    QToolButton *m_button;
    QString m_dataField = QStringLiteral("WagerAmt");
    QString m_dataFormat = QStringLiteral("###,###0.#0");
    bool m_buttonVisible = true;
    bool m_editable = true;
    QObject *m_wagers = nullptr; // not owned
    QString m_customBet;
    QString m_dateOrWeek;
    qint32 m_seasonID = 0;
    qint32 m_customBetID = -1;
    Connection m_connection;
    PayoutFunction m_payout;
    QString m_lastPayout;
};

} // namespace Corbalt::Platform
