#include "reporting/RptDateRange.h"

#include "common/CorbaltError.h"
#include "common/widgets/Twips.h"

#include <QEvent>
#include <QLineEdit>

namespace Corbalt::Reporting {

bool RangeDatePicker::eventFilter(QObject *watched, QEvent *event)
{
    const bool handled = Controls::DatePicker::eventFilter(watched, event);
    if (watched == textBox() && event->type() == QEvent::FocusOut)
        emit Validate();
    return handled;
}

RptDateRange::RptDateRange(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dpDateRange"));
    m_start = new RangeDatePicker(this);
    m_start->setObjectName(QStringLiteral("dpStartValue"));
    m_dash = new QLabel(QStringLiteral("-"), this);
    m_dash->setObjectName(QStringLiteral("Label6"));
    QFont bold = m_dash->font();
    bold.setBold(true);
    bold.setPointSize(12);
    m_dash->setFont(bold);
    m_dash->setAlignment(Qt::AlignCenter);
    m_end = new RangeDatePicker(this);
    m_end->setObjectName(QStringLiteral("dpEndValue"));

    const auto px = [this](int x) { return Widgets::TwipsToPixelsX(x, this); };
    const int height = Widgets::TwipsToPixelsY(315, this);
    m_start->setGeometry(0, 0, px(1395), height);
    m_dash->setGeometry(px(1380), 0, px(315), height);
    m_end->setGeometry(px(1680), 0, px(1395), height);
    setFixedSize(px(kWidthTwips), Widgets::TwipsToPixelsY(kHeightTwips, this));
    setTabOrder(m_start, m_end);

    for (RangeDatePicker *box : {m_start, m_end}) {
        box->SetValue(0);
        box->SetText(QString());
    }
    connect(m_start, &RangeDatePicker::Validate, this, [this] { boxLeft(*m_start, true); });
    connect(m_end, &RangeDatePicker::Validate, this, [this] { boxLeft(*m_end, false); });
}

void RptDateRange::showDate(RangeDatePicker &box, const QString &text)
{
    if (text.isEmpty()) {
        box.SetText(QString());
        box.SetValue(0);
    } else {
        box.SetText(text);
    }
}

void RptDateRange::SetStartDate(const QString &sStartDate)
{
    m_startDate = sStartDate;
    showDate(*m_start, sStartDate);
}

void RptDateRange::SetEndDate(const QString &sEndDate)
{
    m_endDate = sEndDate;
    showDate(*m_end, sEndDate);
}

void RptDateRange::boxLeft(RangeDatePicker &box, bool start)
{
    if (box.Text().isEmpty() || box.Value().isNull()) {
        box.SetText(QString());
        box.SetValue(0);
    }
    if (start)
        SetStartDate(box.Text());
    else
        SetEndDate(box.Text());
}

} // namespace Corbalt::Reporting
