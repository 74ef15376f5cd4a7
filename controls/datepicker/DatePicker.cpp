/*
 * A date box made of a text field and a button that opens a calendar. The held date and the shown
 * text are kept in step from both sides: typing updates the date but leaves the text alone, while
 * setting a value or leaving the field rewrites the text in the data format. An invalid QDate
 * stands for no date. Since each write to the field also raises its text signal, the order in
 * which the date, the text and the value saved for undoing an edit are set matters throughout.
 */
#include "controls/datepicker/DatePicker.h"

#include "controls/datepicker/DateText.h"
#include "controls/datepicker/frmDate.h"

#include "common/Clock.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "common/widgets/DropButtonBox.h"
#include "common/widgets/Twips.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace Corbalt::Controls {

namespace {


// True for an empty value or a numeric zero, which SetValue shows as blank. Text is never zero
// here, not even "0".
bool IsZeroValue(const QVariant &value)
{
    if (Variant::IsEmpty(value))
        return true;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble() == 0;
    default:
        return false;
    }
}

} // namespace

DatePicker::DatePicker(QWidget *parent)
    : QWidget(parent)
    , m_text(new QLineEdit(this))
    , m_button(new QToolButton(this))
{
    m_text->setObjectName(QStringLiteral("txtMain"));
    m_button->setObjectName(QStringLiteral("cmdMain"));
    m_button->setArrowType(Qt::DownArrow);
    // A click on the button must not take the focus from the text, which would count as leaving
    // the field.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setCursor(Qt::ArrowCursor);
    setFocusProxy(m_text);
    // The focus belongs to the inner field, so its leaving can only be seen through a filter.
    m_text->installEventFilter(this);
    connect(m_text, &QLineEdit::textChanged, this, &DatePicker::TextChanged);
    connect(m_button, &QToolButton::clicked, this, &DatePicker::ShowCalendar);
    Layout();
}

DatePicker::~DatePicker() = default;

frmDate *DatePicker::OpenCalendar() { return frmDate::Current(); }

QSize DatePicker::sizeHint() const { return m_text->sizeHint(); }

void DatePicker::SetAllowNull(bool allow)
{
    m_allowNull = allow;
    // Without null allowed a missing date becomes today's. The flag is set first because SetValue
    // ends in CommitText, which reads it.
    if (!allow && Variant::IsNull(Value()))
        SetValue(Today());
    emit PropertyChanged(QStringLiteral("AllowNull"));
}

void DatePicker::SetDataField(const QString &name)
{
    m_dataField = Conv::Trim(name);
    emit PropertyChanged(QStringLiteral("DataField"));
}

void DatePicker::SetDataTable(const QString &name)
{
    m_dataTable = Conv::Trim(name);
    emit PropertyChanged(QStringLiteral("DataTable"));
}

void DatePicker::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    setEnabled(enabled);
    m_text->setEnabled(enabled);
    m_button->setEnabled(enabled);
    emit PropertyChanged(QStringLiteral("Enabled"));
}

QString DatePicker::Text() const { return m_text->text(); }

void DatePicker::SetText(const QString &text)
{
    QString shown = text;
    // A date is brought to one spelling first; other text goes in as it is, and CommitText then
    // decides whether it is read, cleared or replaced by the held date.
    if (Conv::IsDate(text))
        shown = Conv::Format(Conv::DateValue(text), QStringLiteral("mm/dd/yyyy"));
    m_text->setText(shown);
    CommitText();
    emit PropertyChanged(QStringLiteral("Text"));
}

QVariant DatePicker::Value() const { return HasDate() ? QVariant(m_date) : Variant::Null(); }

void DatePicker::SetValue(const QVariant &input)
{
    // Null is carried on as 0, which IsZeroValue turns into blank text below.
    QVariant value = Variant::IsNull(input) ? QVariant(0) : input;
    const int type = value.typeId();
    if (type == QMetaType::QDate || type == QMetaType::QDateTime
        || (type == QMetaType::QString && Conv::IsDate(value)))
        value = Conv::Format(Conv::DateValue(value), QStringLiteral("mm/dd/yyyy"));
    // Throws 13 for text that is not a date, before anything has changed.
    const QDate date = Conv::DateValue(value);
    // The date is set before the text, because setText runs TextChanged and that reads Value().
    // The zero date counts as no date.
    m_date = date == Conv::ZeroDate() ? QDate() : date;
    m_text->setText(IsZeroValue(value) ? QString() : Conv::Format(value, m_format));
    CommitText();
    emit PropertyChanged(QStringLiteral("Value"));
}

void DatePicker::SetDataFormat(const QString &format)
{
    // A format of blanks only selects the default. Setting the value to itself redraws the text in
    // the new format, so the Value property is announced as well.
    m_format = Conv::Trim(format).isEmpty() ? QString::fromLatin1(kDefaultFormat) : format;
    SetValue(Value());
    emit PropertyChanged(QStringLiteral("DataFormat"));
}

QColor DatePicker::ForeColor() const { return m_text->palette().color(QPalette::Text); }

void DatePicker::SetForeColor(const QColor &colour)
{
    QPalette p = m_text->palette();
    p.setColor(QPalette::Text, colour);
    m_text->setPalette(p);
}

QColor DatePicker::BackColor() const { return m_text->palette().color(QPalette::Base); }

void DatePicker::SetBackColor(const QColor &colour)
{
    QPalette p = m_text->palette();
    p.setColor(QPalette::Base, colour);
    m_text->setPalette(p);
}

bool DatePicker::Locked() const { return m_text->isReadOnly(); }

void DatePicker::SetLocked(bool locked)
{
    // Read-only stops typing and hiding the button closes the way to the calendar; SetText and
    // SetValue still work.
    m_text->setReadOnly(locked);
    m_button->setVisible(!locked);
    emit PropertyChanged(QStringLiteral("Locked"));
}

bool DatePicker::HasDate() const { return m_date.isValid(); }

QDate DatePicker::Today() const { return Clock::Now().date(); }

QString DatePicker::Formatted(const QDate &date) const
{
    return Conv::Format(date.isValid() ? date : Conv::ZeroDate(), m_format);
}

void DatePicker::TextChanged()
{
    // Taken before the date is updated, so it holds the value from before the edit. Once a date is
    // saved, later keystrokes leave it alone until ValidateText clears it.
    if (Variant::IsNull(m_saved))
        m_saved = Value();
    UpdateDateFromText();
    emit TextChange();
}

void DatePicker::UpdateDateFromText()
{
    QString result;
    QDate date;
    // Text that cannot be read, such as a date half typed, keeps the held date; the field is never
    // rewritten here, so typing is not disturbed.
    if (!ReadDateText(Conv::Trim(m_text->text()), m_format, result, date, Today()))
        return;
    if (!result.isEmpty())
        m_date = date;
    else if (m_allowNull && HasDate())
        m_date = QDate();
}

// Settles the field: a readable date is rewritten in the format, a blank either clears the date or
// brings the held one back, and unreadable text gives way to the held date or to blank.
void DatePicker::CommitText()
{
    QString result;
    QDate date;
    const bool read = ReadDateText(Conv::Trim(m_text->text()), m_format, result, date, Today());
    if (read && !result.isEmpty()) {
        m_text->setText(result);
        m_date = date;
        // Raised whenever the text reads as a date, even the same one; clearing raises it only if
        // a date was still held.
        emit Change();
    } else if (read && !m_allowNull) {
        // No empty date here: the held one comes back.
        m_text->setText(Formatted(m_date));
    } else if (read) {
        m_text->setText(QString());
        if (HasDate()) {
            m_date = QDate();
            emit Change();
        }
    } else {
        m_text->setText(HasDate() ? Formatted(m_date) : QString());
    }
}

void DatePicker::ValidateText()
{
    const QString text = m_text->text();
    try {
        // A plain number is left to ReadDateText through CommitText; other text goes to SetValue,
        // which throws when it is no date.
        if (Conv::IsNumeric(text))
            CommitText();
        else
            SetValue(text);
        // Cleared last: the writes to the field above run TextChanged, which would fill a null
        // m_saved again.
        m_saved = Variant::Null();
    } catch (const CorbaltError &) {
        // Not a date: the value from before the edit comes back.
        try {
            SetValue(m_saved);
        } catch (const CorbaltError &) {
        }
    }
}

bool DatePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Another window taking the focus (the calendar, another program) is no leaving.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            const QWidget *next = QApplication::focusWidget();
            const QVariant causes = next ? next->property(kCausesValidation) : QVariant();
            // The widget taking the focus decides: one whose property is false skips the
            // validation, one without the property has it done. The text is committed below in
            // either case.
            if (next && next != m_text && (!causes.isValid() || causes.toBool()))
                ValidateText();
            CommitText();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DatePicker::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Layout();
}

void DatePicker::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The tips are copied, so a change made while the picker is visible reaches its parts at the
    // next show.
    Widgets::ShareTips(this, m_text, m_button);
}

void DatePicker::Layout()
{
    Widgets::LayOutDropButton(this, m_text, m_button);
}

void DatePicker::ShowCalendar()
{
    // Raised before the calendar is built, so handlers can still adjust the picker; exec then
    // blocks until the calendar closes.
    emit ButtonClick();
    frmDate calendar(this);
    calendar.exec();
}

} // namespace Corbalt::Controls
