/*
 * Pairs two date pickers into one start and end input and keeps each date as text. When a box
 * loses the focus, its picker emits Validate, boxLeft tidies the box, and the setter stores the
 * text and writes it back to the box. The stored dates therefore change on leaving a box or
 * through the setters, not while the user types.
 */
#include "reporting/RptDateRange.h"

#include "common/CorbaltError.h"
#include "common/widgets/Twips.h"

#include <QEvent>
#include <QLineEdit>
#include <QToolButton>

namespace Corbalt::Reporting {

bool RangeDatePicker::eventFilter(QObject *watched, QEvent *event)
{
    // The base picker runs first, so that listeners to Validate find the finished text and value.
    // Its answer is returned unchanged: the signal never swallows the event.
    const bool handled = Controls::DatePicker::eventFilter(watched, event);
    if (watched == textBox() && event->type() == QEvent::FocusOut)
        emit Validate();
    return handled;
}

int DateBoxWidth(const Controls::DatePicker &box)
{
    // A date as the box shows it, the text box's frame and margins, and the calendar button.
    const int text = box.textBox()->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000"));
    return text + 12 + box.button()->sizeHint().width();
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
    const int height = std::max(Widgets::TwipsToPixelsY(315, this), m_start->sizeHint().height());
    // The design's boxes, widened where the program's font needs more for a whole date.
    const int box = std::max(px(1395), DateBoxWidth(*m_start));
    // The extra width of one box shifts the dash and the end box right, and the whole widget grows
    // by it twice. If the font needs 10 pixels more, both move by 10 and the total grows by 20.
    const int grow = box - px(1395);
    m_start->setGeometry(0, 0, box, height);
    m_dash->setGeometry(px(1380) + grow, 0, px(315), height);
    m_end->setGeometry(px(1680) + grow, 0, box, height);
    setFixedSize(px(kWidthTwips) + 2 * grow, std::max(Widgets::TwipsToPixelsY(kHeightTwips, this), height));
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
    // A missing text or value clears both, so the box never shows one without the other, and the
    // stored date becomes empty.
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
