/*
 * Keeps a text box and a row key in step: key releases, loss of focus and the host's setters each
 * lead to one of three lookups, which take a statement from Query(), run it on m_connection and
 * write the result to m_value, the box and Valid. Settings are only stored when set, and their
 * names are checked when a statement is built, so the connection, table, display column and key
 * column must be in place before the first lookup. Failures inside a lookup end in an error box
 * and do not reach the caller.
 */
#include "controls/lookup/Lookup.h"

#include "controls/lookup/LookupQuery.h"
#include "controls/lookup/frmLookup.h"

#include "platform/recordset/Recordset.h"

#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "common/widgets/DropButtonBox.h"
#include "common/widgets/Twips.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace Corbalt::Controls {

namespace {


// A trailing wildcard means the user is writing a pattern for the search window.
bool EndsInWildcard(const QString &text)
{
    // back() needs at least one character, so the empty test has to come first.
    return !text.isEmpty() && QStringLiteral("_?%*").contains(text.back());
}

} // namespace

Lookup::Lookup(QWidget *parent)
    : QWidget(parent)
    , m_text(new QLineEdit(this))
    , m_button(new QToolButton(this))
{
    m_text->setObjectName(QStringLiteral("txtMain"));
    m_button->setObjectName(QStringLiteral("cmdMain"));
    m_button->setText(QStringLiteral("..."));
    // A click takes the focus, so that leaving the text box completes it first; Tab skips it.
    m_button->setFocusPolicy(Qt::ClickFocus);
    m_button->setCursor(Qt::ArrowCursor);
    setFocusProxy(m_text);
    // Key and focus events go to the line edit and not to this widget, so eventFilter() is where
    // lookups start.
    m_text->installEventFilter(this);
    // QLineEdit emits textChanged for setText() as well, so a completion that alters the text also
    // raises TextChange.
    connect(m_text, &QLineEdit::textChanged, this, &Lookup::TextChange);
    connect(m_button, &QToolButton::clicked, this, &Lookup::OpenSearch);
    Layout();
}

Lookup::~Lookup() = default;

frmLookup *Lookup::OpenSearchWindow() { return frmLookup::Current(); }

QSize Lookup::sizeHint() const { return m_text->sizeHint(); }

void Lookup::SetPicture(const QIcon &picture)
{
    m_picture = picture;
    m_button->setIcon(picture);
    // A null icon brings the dots back, so the button is not left blank when the picture is
    // removed.
    m_button->setText(picture.isNull() ? QStringLiteral("...") : QString());
    emit PropertyChanged(QStringLiteral("Picture"));
}

void Lookup::SetFormWidth(int twips)
{
    m_formWidth = twips;
    emit PropertyChanged(QStringLiteral("FormWidth"));
}

void Lookup::SetFormHeight(int twips)
{
    // A height of 1000 is stored as 1300. The width has no such lower bound.
    m_formHeight = std::max(twips, kMinimumFormHeight);
    emit PropertyChanged(QStringLiteral("FormHeight"));
}

void Lookup::SetFilterBar(bool show)
{
    m_filterBar = show;
    emit PropertyChanged(QStringLiteral("FilterBar"));
}

void Lookup::SetAutoComplete(bool complete)
{
    m_autoComplete = complete;
    emit PropertyChanged(QStringLiteral("AutoComplete"));
}

void Lookup::SetLookupTable(const QString &table)
{
    // Stored unchecked: the name meets the catalogue only when Query() is called, so the host may
    // set table and columns in any order. The current value is not looked up again.
    m_table = table;
    emit PropertyChanged(QStringLiteral("LookupTable"));
}

void Lookup::SetLookupResultListFields(const QString &list)
{
    m_resultList = list;
    emit PropertyChanged(QStringLiteral("LookupResultListFields"));
}

void Lookup::SetLookupField(const QString &field)
{
    m_field = field;
    emit PropertyChanged(QStringLiteral("LookupField"));
}

void Lookup::SetLookupIDField(const QString &field)
{
    m_idField = field;
    emit PropertyChanged(QStringLiteral("LookupIDField"));
}

void Lookup::SetLookupIDFieldFK(const QString &field)
{
    m_fkField = field;
    emit PropertyChanged(QStringLiteral("LookupIDFieldFK"));
}

void Lookup::SetLookupIDFieldFKValue(int value)
{
    m_fkValue = value;
    emit PropertyChanged(QStringLiteral("LookupIDFieldFKValue"));
}

void Lookup::SetDataField(const QString &name)
{
    m_dataField = Conv::Trim(name);
    emit PropertyChanged(QStringLiteral("DataField"));
}

void Lookup::SetDataTable(const QString &name)
{
    m_dataTable = Conv::Trim(name);
    emit PropertyChanged(QStringLiteral("DataTable"));
}

void Lookup::SetEnabled(bool enabled)
{
    // Enabled() reports this flag, while Qt's isEnabled() also turns false when a parent is
    // disabled.
    m_enabled = enabled;
    setEnabled(enabled);
    m_text->setEnabled(enabled);
    m_button->setEnabled(enabled);
    emit PropertyChanged(QStringLiteral("Enabled"));
}

QString Lookup::Text() const { return m_text->text(); }

// Completes the text even when AutoComplete is off. If "Smi" finds "Smith", both Text and
// EnteredText become "Smith", because m_entered is taken after the lookup. Change comes last, so
// its handlers see the new Value.
void Lookup::SetText(const QString &text)
{
    m_text->setText(Conv::Trim(text));
    AutoCompleteLookup();
    m_entered = m_text->text();
    emit PropertyChanged(QStringLiteral("Text"));
    emit Change();
}

void Lookup::SetValue(int value)
{
    m_value = value;
    // Puts m_value back to -1 when no row has this key, so handlers of the signals below should
    // read Value() and not assume the number that was set.
    LookupTextByID();
    m_entered = m_text->text();
    emit PropertyChanged(QStringLiteral("Value"));
    emit Change();
}

QColor Lookup::ForeColor() const { return m_text->palette().color(QPalette::Text); }

void Lookup::SetForeColor(const QColor &colour)
{
    QPalette p = m_text->palette();
    p.setColor(QPalette::Text, colour);
    m_text->setPalette(p);
}

QColor Lookup::BackColor() const { return m_text->palette().color(QPalette::Base); }

void Lookup::SetBackColor(const QColor &colour)
{
    QPalette p = m_text->palette();
    p.setColor(QPalette::Base, colour);
    m_text->setPalette(p);
}

void Lookup::SetLookupPosition(LookupPos position)
{
    m_position = position;
    emit PropertyChanged(QStringLiteral("LookupPosition"));
}

bool Lookup::Locked() const { return m_text->isReadOnly(); }

void Lookup::SetLocked(bool locked)
{
    m_text->setReadOnly(locked);
    m_button->setVisible(!locked);
    emit PropertyChanged(QStringLiteral("Locked"));
}

// Built anew on each call, so a changed setting takes effect with the next lookup.
LookupQuery Lookup::Query() const
{
    return LookupQuery(m_connection, m_table, m_field, m_idField, m_fkField, m_fkValue);
}

void Lookup::ShowLookupError(const std::exception &error)
{
    const auto *known = dynamic_cast<const CorbaltError *>(&error);
    // The number is shown as a signed 32-bit value, so one with its top bit set appears negative.
    // Exceptions of other types show 0.
    const QString number = known ? QString::number(static_cast<qint32>(known->Number())) : QStringLiteral("0");
    const QString description = known ? known->Description() : QString::fromLocal8Bit(error.what());
    const QString source = known ? known->Source() : QString::fromLatin1(kLookupSource);
    // Both values go into one arg() call, so a "%1" inside the description is not replaced in its
    // turn.
    Prompts().Show(QStringLiteral("Lookup Error\n%1\n%2").arg(number, description), MsgBox::OKOnly, source);
}

void Lookup::SetValid(bool valid)
{
    // Lookups call this after nearly every key; the test keeps ValidChange to real changes.
    if (valid == m_valid)
        return;
    m_valid = valid;
    emit PropertyChanged(QStringLiteral("Valid"));
    emit ValidChange();
}

// Takes the first row of Completion() as the choice. If Query() or Open throws, the error box
// appears and m_value and Valid stay as they were.
void Lookup::AutoCompleteLookup()
{
    const QString typed = m_text->text();
    if (typed.isEmpty()) {
        // Empty text clears the key without a lookup, so Valid keeps the answer of the last one.
        m_value = -1;
        return;
    }
    try {
        const LookupStatement st = Query().Completion(typed);
        Platform::Recordset rs;
        rs.Open(st.sql, m_connection, st.params);
        if (rs.IsEOF()) {
            m_value = -1;
            SetValid(false);
            return;
        }
        // Fields are read by position: Completion() selects the key first and the display text
        // second.
        m_value = Conv::CLng(rs.Field(0).Value());
        const QString completed = Conv::RTrim(Variant::Text(rs.Field(1).Value()));
        // The stored spelling replaces the typed one: "smi" becomes "Smith", and the selection
        // then starts at 3 with length 2, covering "th". TextChange handlers run inside this call,
        // when Value is already new but Valid is not yet updated.
        m_text->setText(completed);
        // The completed tail is selected so that typing on replaces it. A completion shorter
        // than the typed text (a wildcard inside it) selects nothing.
        if (typed.size() <= completed.size())
            m_text->setSelection(static_cast<int>(typed.size()), static_cast<int>(completed.size() - typed.size()));
        else
            m_text->setCursorPosition(static_cast<int>(completed.size()));
        SetValid(true);
    } catch (const std::exception &e) {
        ShowLookupError(e);
    }
}

// Sets Value and Valid but leaves the text alone, so typing with AutoComplete off is never
// rewritten.
void Lookup::ExactMatchLookup()
{
    const QString text = m_text->text();
    if (text.isEmpty()) {
        m_value = -1;
        return;
    }
    try {
        const LookupStatement st = Query().ExactMatch(text);
        Platform::Recordset rs;
        rs.Open(st.sql, m_connection, st.params);
        if (rs.IsEOF()) {
            m_value = -1;
            SetValid(false);
        } else {
            m_value = Conv::CLng(rs.Field(0).Value());
            SetValid(true);
        }
    } catch (const std::exception &e) {
        ShowLookupError(e);
    }
}

void Lookup::LookupTextByID()
{
    // -1 stands for no row, so it clears the box without a query and without touching Valid.
    if (m_value == -1) {
        m_text->setText(QString());
        // textChanged stays silent when the box is already empty; this signal reaches the host in
        // that case too.
        emit TextChange();
        return;
    }
    try {
        const LookupStatement st = Query().TextById(m_value);
        Platform::Recordset rs;
        rs.Open(st.sql, m_connection, st.params);
        if (rs.IsEOF()) {
            m_text->setText(QString());
            emit TextChange();
            m_value = -1;
            SetValid(false);
        } else {
            m_text->setText(Conv::RTrim(Variant::Text(rs.Field(0).Value())));
            emit TextChange();
            SetValid(true);
        }
    } catch (const std::exception &e) {
        ShowLookupError(e);
    }
}

// Runs on release, when the press has already changed the text. Keys not listed here, the arrows
// among them, look up the whole current text.
void Lookup::KeyReleased(int key)
{
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // No lookup, so a deleted completion is not put back.
        m_value = -1;
        SetValid(false);
        return;
    // After a capital "S" is completed to "Smith" with "mith" selected, the release of Shift would
    // look up "Smith" itself and drop that selection, so the next letter would no longer replace
    // the tail. Home only moves the cursor or selection, which a lookup would undo.
    case Qt::Key_Shift:
    case Qt::Key_Home:
        return;
    default:
        break;
    }
    if (!m_autoComplete) {
        ExactMatchLookup();
        emit TextChange();
    } else if (m_text->text().isEmpty() || EndsInWildcard(m_text->text())) {
        // A text such as "Sm*" is not completed while typing, which would overwrite the pattern;
        // leaving the box does complete it.
        m_value = -1;
        SetValid(false);
    } else {
        AutoCompleteLookup();
    }
}

bool Lookup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Repeats are ignored here and on release, so holding a key down leads to one lookup,
            // when it is let go.
            if (!key->isAutoRepeat() && !m_keysDown.contains(key->key()))
                m_keysDown.append(key->key());
            break;
        }
        case QEvent::KeyRelease: {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Only a key pressed here looks up: the Return that closed an error box of the last
            // lookup must not run (and fail) it again.
            if (!key->isAutoRepeat() && m_keysDown.removeOne(key->key()))
                KeyReleased(key->key());
            break;
        }
        case QEvent::FocusIn:
            m_keysDown.clear();
            m_text->selectAll();
            break;
        case QEvent::FocusOut: {
            // Keys still held now are released elsewhere; entries left behind would let a later
            // stray release count as typing.
            m_keysDown.clear();
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            // Another window taking the focus (the search window, another program) is no leaving.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                // Taken before the completion, unlike in SetText(): "Sm*" stays as EnteredText
                // even when the box then turns into "Smith".
                m_entered = m_text->text();
                AutoCompleteLookup();
            }
            break;
        }
        default:
            break;
        }
    }
    // The events are only watched, so the line edit still handles them itself.
    return QWidget::eventFilter(watched, event);
}

void Lookup::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Layout();
}

void Lookup::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Widgets::ShareTips(this, m_text, m_button);
}

void Lookup::Layout()
{
    Widgets::LayOutDropButton(this, m_text, m_button);
}

void Lookup::OpenSearch()
{
    // Raised before the window is built, so a handler can still change the settings it will use. A
    // Value set by that handler counts as the starting value below.
    emit ButtonClick();
    const int before = m_value;
    {
        frmLookup window(this);
        window.exec();
    }
    // Choosing the same row again, or closing without a choice, raises neither signal here.
    if (m_value != before) {
        emit TextChange();
        emit Change();
    }
}

} // namespace Corbalt::Controls
