/*
 * Runs a window that edits one record through controls tied to columns. The Add functions file
 * each control by kind and index and note its column in a property; LoadControls then fills the
 * controls from Row(), and the Validate functions write them back through writeColumn. WatchKeys,
 * called after the controls are added, installs the event filter that turns keys into actions and
 * writes a control when it loses the focus. Saving and closing write all bound controls first,
 * because the box being typed in may not have lost the focus yet.
 */
#include "app/screenkit/RecordScreen.h"

#include "app/screenkit/CloseQuestion.h"
#include "app/screenkit/Icons.h"
#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/ScreenControls.h"
#include "app/screenkit/WindowKeys.h"
#include "app/screenkit/WindowSize.h"
#include "common/Clock.h"
#include "common/Conversion.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "controls/datepicker/DatePicker.h"
#include "controls/lookup/Lookup.h"
#include "platform/grid/DataGrid.h"

#include <QCheckBox>
#include <QColor>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Corbalt::ScreenKit {

namespace {

// Names of dynamic properties on the controls: Bind sets the first for ColumnOf to read, and
// AddCombo sets the second to tell combos that store an entry's key from those that store its
// text.
const char *const kDataField = "DataField";
const char *const kKeyed = "Keyed";
const QString kPromptPanel = QStringLiteral("Prompt");
const QString kDatePanel = QStringLiteral("Date");

// Names a bound control after its array and index and ties it to its column.
template <typename Control>
Control *Bind(QMap<int, Control *> &array, const char *name, int index, const QString &column, Control *box)
{
    // Array "txtData" and index 3 give the object name "txtData_3".
    box->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index));
    box->setProperty(kDataField, column);
    // An index used twice within one array leaves only the later control in it, and the earlier
    // one is no longer loaded or written.
    array.insert(index, box);
    return box;
}

// The index of a control in its array; -1 when it is not there.
template <typename Control>
int KeyOf(const QMap<int, Control *> &array, const QWidget *control)
{
    for (auto it = array.cbegin(); it != array.cend(); ++it) {
        if (it.value() == control)
            return it.key();
    }
    return -1;
}


} // namespace

void ComboListBox::Clear()
{
    m_combo.clear();
}

void ComboListBox::AddItem(const QString &text)
{
    m_combo.addItem(text);
}

int ComboListBox::ListCount() const
{
    return m_combo.count();
}

// The data goes under Qt's default role, the one loadCombo reads with itemData() and
// cboData_Validate with currentData(). An index without an item is ignored, so the item has to be
// added first.
void ComboListBox::SetItemData(int index, qint32 data)
{
    m_combo.setItemData(index, data);
}

RecordScreen::RecordScreen(const QString &kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_questionKind(kind)
{
    // Makes the screen a window of its own even when it has a parent widget.
    setWindowFlag(Qt::Window);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tlbSearch = ScreenToolBar(this);
    layout->addWidget(m_tlbSearch);
    layout->addWidget(SeparatorLine(this, QStringLiteral("linSeparator")));
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("body"));
    // The stretch of 1 gives the body the spare height, while the toolbar and status bar keep
    // theirs.
    layout->addWidget(m_body, 1);
    m_stbStatus = new KeyedStatusBar(this);
    m_stbStatus->setObjectName(QStringLiteral("stbStatus"));
    m_stbStatus->setSizeGripEnabled(true);
    PanelOptions prompt;
    prompt.spring = true;
    m_stbStatus->AddPanel(kPromptPanel, QString(), prompt);
    PanelOptions date;
    date.centred = true;
    m_stbStatus->AddPanel(kDatePanel, QString(), date);
    layout->addWidget(m_stbStatus);
    RefreshDate();
    SizeFromLayout(*this, QSize(0, 0));
}

RecordScreen::~RecordScreen() = default;

QString RecordScreen::StatusPrompt() const
{
    return m_stbStatus->Text(kPromptPanel);
}

QString RecordScreen::StatusDate() const
{
    return m_stbStatus->Text(kDatePanel);
}

void RecordScreen::SetStatusPrompt(const QString &text)
{
    m_stbStatus->SetText(kPromptPanel, text);
}

void RecordScreen::RefreshDate()
{
    // The C locale keeps the month name in English whatever the user's language is.
    m_stbStatus->SetText(kDatePanel, QStringLiteral("  ") +
                                         QLocale::c().toString(Clock::Now().date(), QStringLiteral("MMMM d, yyyy")) +
                                         QStringLiteral("  "));
}

void RecordScreen::SetDesignSize(QSize twips)
{
    SizeFromLayout(*this, twips);
}

QLineEdit *RecordScreen::AddText(int index, const QString &column, QWidget *parent)
{
    return Bind(m_txt, "txtData", index, column, new QLineEdit(parent));
}

// A keyed combo shows an entry's text but loads and stores the entry's item data; one that is not
// keyed works with the text itself. NoInsert stops Qt from adding typed text to the list of an
// editable combo when Enter is pressed.
QComboBox *RecordScreen::AddCombo(int index, const QString &column, bool editable, bool keyed, QWidget *parent)
{
    auto *box = Bind(m_cbo, "cboData", index, column, new QComboBox(parent));
    box->setEditable(editable);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setProperty(kKeyed, keyed);
    return box;
}

QCheckBox *RecordScreen::AddCheck(int index, const QString &column, const QString &caption, QWidget *parent)
{
    auto *box = Bind(m_chk, "chkData", index, column, new QCheckBox(caption, parent));
    // Uses clicked, which setChecked() does not emit, so loadCheck can set the box and then call
    // chkData_Click itself without running the rule twice.
    connect(box, &QCheckBox::clicked, this, [this, index] { chkData_Click(index); });
    return box;
}

Controls::Lookup *RecordScreen::AddLookup(int index, const QString &column, QWidget *parent)
{
    return Bind(m_lu, "luData", index, column, new Controls::Lookup(parent));
}

Controls::DatePicker *RecordScreen::AddDate(int index, const QString &column, QWidget *parent)
{
    return Bind(m_dt, "dtData", index, column, new Controls::DatePicker(parent));
}

// A grid has no column and does not go through Bind: it gets its rows from SetChildRows, and the
// Validate functions leave it out.
Platform::DataGrid *RecordScreen::AddChildGrid(int index, QWidget *parent)
{
    auto *grid = new Platform::DataGrid(parent);
    grid->setObjectName(QStringLiteral("grdData_%1").arg(index));
    m_grd.insert(index, grid);
    return grid;
}

void RecordScreen::SetChildRows(int index, const Platform::Recordset &rows)
{
    if (Platform::DataGrid *grid = m_grd.value(index))
        grid->SetRecordset(rows);
}

void RecordScreen::RefreshChildGrids()
{
    // Each grid has its own try, so one that fails does not keep the rest from refreshing.
    for (Platform::DataGrid *grid : std::as_const(m_grd)) {
        // A grid not yet given rows, or whose rows were closed, shows none.
        try {
            grid->Refresh();
        } catch (const CorbaltError &) {
        }
    }
}

QToolButton *AddKeyedToolButton(QToolBar *toolbar, const QString &key, const QString &toolTip, const QIcon &icon)
{
    auto *button = new QToolButton(toolbar);
    // Reached by its key and the mouse; Tab walks the fields.
    button->setFocusPolicy(Qt::NoFocus);
    button->setObjectName(QStringLiteral("tlbSearch_") + key);
    button->setText(key);
    button->setToolTip(toolTip);
    button->setIcon(icon);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar->addWidget(button);
    return button;
}

// The keys are plain text that Act and ToolbarClick compare against, so a key renamed here has to
// be renamed there too.
void RecordScreen::AddRecordToolButtons(const QString &noun)
{
    AddToolButton(QStringLiteral("Save"), QStringLiteral("Save %1 info (Ctrl+S)").arg(noun), Icon(QStringLiteral("save")));
    AddToolButton(QStringLiteral("Undo"), QStringLiteral("Undo changes (Ctrl+Z)"), Icon(QStringLiteral("undo")));
    AddToolButton(QStringLiteral("New"), QStringLiteral("Add a %1 (Ctrl+N)").arg(noun), Icon(QStringLiteral("new")));
    AddToolButton(QStringLiteral("Delete"), QStringLiteral("Delete %1 (Ctrl+D)").arg(noun), Icon(QStringLiteral("delete")));
    AddToolButton(QStringLiteral("About"), QStringLiteral("About Corbalt"), Icon(QStringLiteral("about")));
    AddToolButton(QStringLiteral("Help"), QStringLiteral("Help (Ctrl+H)"), Icon(QStringLiteral("help")));
    AddToolButton(QStringLiteral("Exit"), QStringLiteral("Exit (Ctrl+Q)"), Icon(QStringLiteral("exit")));
}

QToolButton *RecordScreen::AddToolButton(const QString &key, const QString &toolTip, const QIcon &icon)
{
    QToolButton *button = AddKeyedToolButton(m_tlbSearch, key, toolTip, icon);
    // Act finds the button here by its key to learn whether a shortcut may run.
    m_tools.insert(key, button);
    connect(button, &QToolButton::clicked, this, [this, key] { ToolbarClick(key); });
    return button;
}

// Call this once the controls are in place: findChildren sees only the widgets that exist now, and
// one added later gets neither the shortcuts nor the write on leaving. Qt runs the filter
// installed last first, and installing a filter again moves it to the front, which is what the two
// loops at the end rely on.
void RecordScreen::WatchKeys()
{
    installEventFilter(this);
    const auto children = findChildren<QWidget *>();
    for (QWidget *child : children)
        child->installEventFilter(this);
    // A lookup or date box settles its text when its text box loses the focus; its own filter
    // goes first again, so that the screen writes the settled value.
    for (Controls::Lookup *box : std::as_const(m_lu))
        box->textBox()->installEventFilter(box);
    for (Controls::DatePicker *box : std::as_const(m_dt))
        box->textBox()->installEventFilter(box);
}

// Follows the Tab order and stops when the ring comes back to the screen itself. Toolbar buttons
// drop out because they take no focus, and a widget with a focus proxy is passed over, as the
// focus would land on the proxy. isVisibleTo() also works before the window is on screen. Null
// when no field qualifies.
QWidget *RecordScreen::FirstField() const
{
    for (QWidget *widget = nextInFocusChain(); widget && widget != this; widget = widget->nextInFocusChain()) {
        if (isAncestorOf(widget) && !widget->focusProxy() && (widget->focusPolicy() & Qt::TabFocus) &&
            widget->isEnabled() && widget->isVisibleTo(this))
            return widget;
    }
    return nullptr;
}

// Empty for null or for a control without a column; the load and write functions take that as
// nothing to do.
QString RecordScreen::ColumnOf(const QWidget *control) const
{
    return control ? control->property(kDataField).toString() : QString();
}

// The focus in a lookup or date box sits in its inner text box, so that inner widget is traced
// back to the control held in the array. Other widgets come back unchanged.
QWidget *RecordScreen::boundControl(QWidget *widget) const
{
    if (!widget)
        return nullptr;
    for (Controls::Lookup *box : m_lu) {
        if (box == widget || box->textBox() == widget)
            return box;
    }
    for (Controls::DatePicker *box : m_dt) {
        if (box == widget || box->textBox() == widget)
            return box;
    }
    return widget;
}

// The arrays number their controls separately, so a text box 3 and a combo 3 can both exist. The
// result does not say which array matched, and callers compare the control again to find out.
int RecordScreen::IndexOf(const QWidget *control) const
{
    control = boundControl(const_cast<QWidget *>(control));
    for (const int index :
         {KeyOf(m_txt, control), KeyOf(m_cbo, control), KeyOf(m_chk, control), KeyOf(m_lu, control), KeyOf(m_dt, control)}) {
        if (index >= 0)
            return index;
    }
    return -1;
}

bool RecordScreen::hasCurrentRow()
{
    const Platform::Recordset &row = Row();
    // IsOpen() comes first so that a closed recordset is not asked for its position.
    return row.IsOpen() && !row.IsEOF() && !row.IsBOF();
}

void RecordScreen::loadText(int index, QLineEdit *box)
{
    const QString column = ColumnOf(box);
    if (column.isEmpty())
        return;
    try {
        const Platform::Field field = Row().Field(column);
        // Set before the text because QLineEdit cuts text to its limit, so loaded and typed text
        // both fit the column. A size of 0 or less leaves the limit as it is.
        if (field.DefinedSize() > 0)
            box->setMaxLength(field.DefinedSize());
        const QVariant value = field.Value();
        box->setText(value.isNull() ? QString() : Variant::Text(value));
    } catch (const CorbaltError &) {
        // A control the row cannot fill keeps what it shows.
    }
    (void)index;
}

void RecordScreen::loadCombo(int index, QComboBox *box)
{
    const QString column = ColumnOf(box);
    if (column.isEmpty())
        return;
    try {
        const QVariant value = Row().Value(column);
        if (box->property(kKeyed).toBool()) {
            // Cleared first, so a value that is no number or matches no entry shows as no choice,
            // which cboData_Validate then leaves unwritten.
            box->setCurrentIndex(-1);
            bool ok = false;
            const double key = Variant::TrimmedText(value).toDouble(&ok);
            for (int i = 0; ok && i < box->count(); ++i) {
                // Compared as numbers, so a stored "7.0" finds the entry with data 7. The loop
                // runs on after a match, so the last of several equal keys is chosen.
                if (box->itemData(i).toDouble() == key)
                    box->setCurrentIndex(i);
            }
        } else {
            const QString text = value.isNull() ? QString() : Variant::Text(value);
            if (box->isEditable())
                box->setEditText(text);
            else
                box->setCurrentIndex(box->findText(text));
        }
    } catch (const CorbaltError &) {
    }
    (void)index;
}

// A box that already matches the row returns early, so its click rule runs only when loading
// really changes it.
void RecordScreen::loadCheck(int index, QCheckBox *box)
{
    const QString column = ColumnOf(box);
    if (column.isEmpty())
        return;
    try {
        const bool on = Platform::StoredFlagOn(Row().Value(column), Platform::UnreadableFlag::CountsAsOff);
        if (on == box->isChecked())
            return;
        box->setChecked(on);
    } catch (const CorbaltError &) {
        return;
    }
    // A changed box follows its click rule, as a user's click would.
    chkData_Click(index);
}

void RecordScreen::loadLookup(Controls::Lookup *box)
{
    const QString column = ColumnOf(box);
    if (column.isEmpty())
        return;
    try {
        const QVariant value = Row().Value(column);
        // -1 is the lookup's value for nothing chosen; luData_Validate turns it back into Null, so
        // an empty column survives loading and saving.
        box->SetValue(Variant::IsNull(value) || Variant::IsEmpty(value) ? -1 : Conv::CLng(value));
    } catch (const CorbaltError &) {
    }
}

void RecordScreen::loadDate(Controls::DatePicker *box)
{
    const QString column = ColumnOf(box);
    if (column.isEmpty())
        return;
    try {
        box->SetValue(Row().Value(column));
    } catch (const CorbaltError &) {
        // A value that is no date leaves the box as it was.
    }
}

// The child grids refresh even without a current row, while the bound controls then keep what they
// show. The order matters to click rules: loadCheck may call chkData_Click, which finds text boxes
// and combos already loaded but lookups and dates still holding their earlier values.
void RecordScreen::LoadControls()
{
    RefreshChildGrids();
    if (!hasCurrentRow())
        return;
    for (auto it = m_txt.cbegin(); it != m_txt.cend(); ++it)
        loadText(it.key(), it.value());
    for (auto it = m_cbo.cbegin(); it != m_cbo.cend(); ++it)
        loadCombo(it.key(), it.value());
    for (auto it = m_chk.cbegin(); it != m_chk.cend(); ++it)
        loadCheck(it.key(), it.value());
    for (Controls::Lookup *box : std::as_const(m_lu))
        loadLookup(box);
    for (Controls::DatePicker *box : std::as_const(m_dt))
        loadDate(box);
}

// Writes every bound control, changed or not. A failed write is reported by writeColumn and does
// not stop the ones after it. keys() returns a separate list, so the loops do not depend on the
// arrays staying unchanged.
void RecordScreen::ValidateAllControls()
{
    for (const int index : m_txt.keys())
        txtData_Validate(index);
    for (const int index : m_cbo.keys())
        cboData_Validate(index);
    for (const int index : m_chk.keys())
        chkData_Validate(index);
    for (const int index : m_lu.keys())
        luData_Validate(index);
    for (const int index : m_dt.keys())
        dtData_Validate(index);
}

// The value comes as a function so that it is read only when there is a column and a current row,
// and so that an error while reading it is reported like a failed write. No value (nullopt) leaves
// the column alone. A null box has no column, so a Validate call with an unknown index ends here
// without touching the box.
void RecordScreen::writeColumn(const QWidget *box, const std::function<std::optional<QVariant>()> &value)
{
    const QString column = ColumnOf(box);
    if (column.isEmpty() || !hasCurrentRow())
        return;
    try {
        if (const std::optional<QVariant> written = value())
            Row().SetValue(column, *written);
    } catch (const CorbaltError &e) {
        WriteFailed(e);
    }
}

void RecordScreen::txtData_Validate(int index)
{
    const QLineEdit *box = m_txt.value(index);
    writeColumn(box, [box] { return QVariant(box->text()); });
}

void RecordScreen::cboData_Validate(int index)
{
    const QComboBox *box = m_cbo.value(index);
    writeColumn(box, [box]() -> std::optional<QVariant> {
        if (!box->property(kKeyed).toBool())
            return box->currentText();
        // No entry chosen: the column keeps its value.
        if (box->currentIndex() < 0)
            return std::nullopt;
        return box->currentData();
    });
}

void RecordScreen::chkData_Validate(int index)
{
    const QCheckBox *box = m_chk.value(index);
    // Stored as the number 1 or 0, not as a bool.
    writeColumn(box, [box] { return QVariant(box->isChecked() ? 1 : 0); });
}

void RecordScreen::luData_Validate(int index)
{
    const Controls::Lookup *box = m_lu.value(index);
    writeColumn(box, [box] { return box->Value() == -1 ? Variant::Null() : QVariant(box->Value()); });
}

void RecordScreen::dtData_Validate(int index)
{
    const Controls::DatePicker *box = m_dt.value(index);
    writeColumn(box, [box] { return box->Value(); });
}

// Writes a single control, for when the focus leaves it. An inner text box is accepted as well,
// and a widget that is not bound is ignored.
void RecordScreen::Commit(QWidget *control)
{
    control = boundControl(control);
    const int index = IndexOf(control);
    if (index < 0)
        return;
    // The index alone is ambiguous, so each array is asked whether it holds this very control
    // under it.
    if (m_txt.value(index) == control)
        txtData_Validate(index);
    else if (m_cbo.value(index) == control)
        cboData_Validate(index);
    else if (m_chk.value(index) == control)
        chkData_Validate(index);
    else if (m_lu.value(index) == control)
        luData_Validate(index);
    else if (m_dt.value(index) == control)
        dtData_Validate(index);
}

void RecordScreen::WriteFailed(const CorbaltError &e)
{
    Prompts().Show(e.Description(), MsgBox::Exclamation, e.Source());
}

void RecordScreen::ShowInvalid(const QStringList &errors) const
{
    QString text = QStringLiteral("The following issues need to be corrected:") + kCrLf + kCrLf;
    for (const QString &message : errors)
        text += QStringLiteral("   * ") + message + kCrLf;
    text += kCrLf + QStringLiteral("These problems must be corrected before you can proceed.");
    Prompts().Show(text, MsgBox::Exclamation, QStringLiteral("Problem Saving %1 Information").arg(m_kind));
}

// Worded with m_questionKind, which starts as a copy of m_kind; the title in closeEvent uses
// m_kind.
QString RecordScreen::ChangedQuestion() const
{
    return QStringLiteral("The %1 information has changed.").arg(m_questionKind) + kCrLf + kCrLf +
           QStringLiteral("Do you want to save your changes?");
}

// Carries out the keyboard's actions. A shortcut bypasses the toolbar, so Undo, New and Delete
// first check that their button exists and is enabled; Save, Help and Close do not depend on a
// button.
void RecordScreen::Act(Action action)
{
    const auto enabled = [this](const QString &key) {
        const QToolButton *button = m_tools.value(key);
        return button && button->isEnabled();
    };
    switch (action) {
    case Action::Save:
        // Enter or Ctrl+S leaves the focus where it is, so the box being typed in has not been
        // written yet.
        ValidateAllControls();
        if (SaveRecord())
            RefreshChildGrids();
        break;
    case Action::Undo:
        if (enabled(QStringLiteral("Undo")))
            UndoChanges();
        break;
    case Action::New:
        if (enabled(QStringLiteral("New")))
            NewRecord();
        break;
    case Action::Delete:
        if (enabled(QStringLiteral("Delete")))
            DeleteRecord();
        break;
    case Action::Help:
        ShowHelp();
        break;
    case Action::Close:
        close();
        break;
    }
}

// Needs no enabled check as Act does, since a disabled button sends no click. A key without a
// branch here does nothing.
void RecordScreen::ToolbarClick(const QString &key)
{
    // The toolbar takes no focus, so the box being typed in is committed here.
    if (key == QLatin1String("Save")) {
        ValidateAllControls();
        if (SaveRecord())
            RefreshChildGrids();
    } else if (key == QLatin1String("Undo")) {
        UndoChanges();
    } else if (key == QLatin1String("New")) {
        NewRecord();
    } else if (key == QLatin1String("Delete")) {
        DeleteRecord();
    } else if (key == QLatin1String("Help")) {
        ShowHelp();
    } else if (key == QLatin1String("About")) {
        if (m_onAbout)
            m_onAbout();
    } else if (key == QLatin1String("Exit")) {
        close();
    }
}

bool RecordScreen::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // An open drop-down list (a window of its own) takes its own keys.
        if (!KeyPressIn(this, watched, event))
            break;
        auto *key = static_cast<QKeyEvent *>(event);
        // The keypad's Enter arrives with KeypadModifier set; with that removed it counts as a
        // plain key and saves like Return.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
        if (modifiers == Qt::NoModifier) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                Act(Action::Save);
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                Act(Action::Close);
                return true;
            }
        }
        // The shortcuts act with Ctrl alone held.
        if (modifiers == Qt::ControlModifier) {
            switch (key->key()) {
            case Qt::Key_S:
                Act(Action::Save);
                return true;
            case Qt::Key_Z:
                // Returning true keeps the key from the focused text box, which would otherwise
                // run its own undo.
                Act(Action::Undo);
                return true;
            case Qt::Key_N:
                Act(Action::New);
                return true;
            case Qt::Key_D:
                Act(Action::Delete);
                return true;
            case Qt::Key_H:
                Act(Action::Help);
                return true;
            case Qt::Key_Q:
                Act(Action::Close);
                return true;
            default:
                break;
            }
        }
        // Any other key or combination, such as Ctrl+Shift+S, goes to ScreenKey, whose result
        // decides whether the widget still gets it.
        return ScreenKey(watched, key);
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        auto *widget = qobject_cast<QWidget *>(watched);
        // For the inner text box of a lookup or date box this is the index of the outer control.
        // Unbound widgets give -1 and are left to Qt.
        const int index = IndexOf(widget);
        if (index < 0)
            break;
        const auto *focus = static_cast<QFocusEvent *>(event);
        const bool in = event->type() == QEvent::FocusIn;
        // Runs before the Commit below, so whatever TextFocus does to the text on leaving is part
        // of what gets written.
        if (m_txt.value(index) == widget)
            TextFocus(index, in, focus->reason());
        // Leaving a control writes it; a popup of the control itself is no leaving.
        if (!in && focus->reason() != Qt::PopupFocusReason)
            Commit(widget);
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void RecordScreen::closeEvent(QCloseEvent *event)
{
    // Brings the row up to date before RecordChanged() is asked, so an edit in the box still
    // holding the focus counts as a change.
    ValidateAllControls();
    if (!CanClose()) {
        event->ignore();
        return;
    }
    const SaveQuestion question{ChangedQuestion(), QStringLiteral("%1 Information Changed").arg(m_kind)};
    const bool closing = MayClose(
        AskAboutChanges([this] { return RecordChanged(); }, question, [this] { return SaveBeforeClose(); }));
    // Told the outcome either way, before the event is accepted or ignored.
    AfterCloseQuestion(closing);
    if (closing)
        event->accept();
    else
        event->ignore();
}

void RecordScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The opening size (from the layout) is the smallest the window gets.
    if (!m_sized) {
        // Done on the first showing only, so hiding and showing the window again leaves its
        // minimum size and the user's focus alone.
        m_sized = true;
        setMinimumSize(size());
        // A screen that placed the focus itself keeps it.
        QWidget *focus = focusWidget();
        // Focus on a hidden widget or inside the toolbar counts as not placed.
        if (!focus || !focus->isVisibleTo(this) || m_tlbSearch->isAncestorOf(focus)) {
            if (QWidget *first = FirstField())
                first->setFocus(Qt::OtherFocusReason);
        }
    }
}

// Shows the window and returns only when it has been hidden or destroyed, running an event loop of
// its own meanwhile so that the program keeps responding.
void RecordScreen::ShowModal()
{
    setWindowModality(Qt::ApplicationModal);
    // Turns null if the window is deleted during the loop, so the clean-up at the end does not
    // touch a destroyed object.
    QPointer<RecordScreen> self(this);
    QEventLoop loop;
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    // A window kept after closing ends the wait when it hides.
    struct HideWatch : QObject
    {
        QEventLoop *loop;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Hide)
                loop->quit();
            // Only watches: the event still goes on to the window.
            return false;
        }
    } watch;
    watch.loop = &loop;
    // Installed before show(), so that no hide is missed.
    installEventFilter(&watch);
    show();
    loop.exec();
    if (self)
        removeEventFilter(&watch);
}

void RecordScreen::PaintBox(QWidget *box, bool enabled)
{
    box->setEnabled(enabled);
    QPalette palette = box->palette();
    // Without a colour group, setColor applies to all of them, so the background follows the flag
    // given here: white when enabled, the button colour when not.
    palette.setColor(QPalette::Base, enabled ? QColor(Qt::white) : palette.color(QPalette::Button));
    box->setPalette(palette);
}

// Both indexes must belong to existing text boxes. When a password is required, the verify box is
// filled with the password, so the two start out equal; otherwise both are emptied. Returns the
// password box's text, which is empty in the second case.
QString RecordScreen::SyncPasswordBoxes(int password, int verify, bool required)
{
    QLineEdit *passwordBox = txtData(password);
    QLineEdit *verifyBox = txtData(verify);
    // With a shorter limit the verify box would cut a long password and the two could not match.
    verifyBox->setMaxLength(passwordBox->maxLength());
    PaintBox(passwordBox, required);
    PaintBox(verifyBox, required);
    if (required) {
        verifyBox->setText(passwordBox->text());
    } else {
        passwordBox->clear();
        // Clearing the box changes only the screen, so the empty text is written to the row here
        // instead of waiting for a focus change.
        txtData_Validate(password);
        verifyBox->clear();
        txtData_Validate(verify);
    }
    return passwordBox->text();
}

} // namespace Corbalt::ScreenKit
