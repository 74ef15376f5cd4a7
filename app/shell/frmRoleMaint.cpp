/*
 * Edits one role and the functions it grants, keeping the row and the two function lists apart
 * until the save. AddRole and GetRole read the row and its grants through m_role, then
 * LoadControls fills the fields and splits the functions over the lists. The description goes into
 * the row as it is typed, while a move between the lists changes only the lists and sets
 * m_functionsMoved. SaveRecord hands the selected identifiers to the role, which writes them with
 * the row. The New button doubles as the mark of a stored role: ShowStatusPrompt reads its state,
 * so setSavedButtons has to run first.
 */
#include "app/shell/frmRoleMaint.h"

#include "app/screenkit/Icons.h"
#include "app/screenkit/MessageTexts.h"
#include "common/PromptService.h"
#include "common/Variant.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace Corbalt::Shell {

using ScreenKit::kCrLf;

namespace {

// Text boxes and check boxes are numbered separately, so both enums can start at 0.
enum RoleText { RoleName = 0 };
enum RoleCheck { RoleActive = 0 };

} // namespace

// Builds the window and reads the function list, but loads no role: the owner calls AddRole or
// GetRole next.
frmRoleMaint::frmRoleMaint(const Platform::Connection &connection, QWidget *parent)
    : RecordScreen(QStringLiteral("Role"), parent)
    , m_role(std::make_unique<CRole>())
{
    setObjectName(QStringLiteral("frmRoleMaint"));
    setWindowTitle(QStringLiteral("User Role Maintenance"));
    SetQuestionKind(QStringLiteral("role"));
    m_role->SetActiveConnection(connection);

    // The tool buttons must exist before setSavedButtons and ShowStatusPrompt run, as both use the
    // pointers ToolButton returns without a check.
    AddRecordToolButtons(QStringLiteral("role"));

    auto *layout = new QVBoxLayout(m_body);
    auto *frame1 = new QGroupBox(QStringLiteral("Role Information"), m_body);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto *role = new QGridLayout(frame1);
    role->addWidget(new QLabel(QStringLiteral("Role Name:"), frame1), 0, 0);
    role->addWidget(AddText(RoleName, QStringLiteral("Role"), frame1), 0, 1);
    role->addWidget(new QLabel(QStringLiteral("Description:"), frame1), 1, 0);
    // The description runs over several lines: Enter saves, as everywhere on the screen, and then
    // starts a new line of it (eventFilter). The row takes its text as it is typed.
    m_txtDescription = new QPlainTextEdit(frame1);
    // This box is not made with AddText, so this class fills it in LoadControls and writes it back
    // in DescriptionChanged.
    m_txtDescription->setObjectName(QStringLiteral("txtData_1"));
    m_txtDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without this, Tab would put a tab character into the text instead of going on to the Active
    // box.
    m_txtDescription->setTabChangesFocus(true);
    // Three lines of text plus 12 pixels for the edges: a line spacing of 15 gives a height of 57.
    m_txtDescription->setFixedHeight(m_txtDescription->fontMetrics().lineSpacing() * 3 + 12);
    connect(m_txtDescription, &QPlainTextEdit::textChanged, this, &frmRoleMaint::DescriptionChanged);
    role->addWidget(m_txtDescription, 1, 1);
    role->addWidget(AddCheck(RoleActive, QStringLiteral("Active"), QStringLiteral("Active"), frame1), 2, 1);
    role->setColumnStretch(1, 1);
    layout->addWidget(frame1);

    auto *frame2 = new QGroupBox(QStringLiteral("Application Functions"), m_body);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto *functions = new QGridLayout(frame2);
    auto *text1 = new QLabel(QStringLiteral("Available Functions"), frame2);
    text1->setObjectName(QStringLiteral("Text1"));
    auto *text2 = new QLabel(QStringLiteral("Selected Functions"), frame2);
    text2->setObjectName(QStringLiteral("Text2"));
    m_lstAvailable = new QListWidget(frame2);
    m_lstAvailable->setObjectName(QStringLiteral("lstAvailable"));
    m_lstSelected = new QListWidget(frame2);
    m_lstSelected->setObjectName(QStringLiteral("lstSelected"));
    for (QListWidget *list : {m_lstAvailable, m_lstSelected}) {
        // The sizes follow the font: the width of this sample name plus 32 pixels, and ten text
        // heights.
        list->setMinimumWidth(list->fontMetrics().horizontalAdvance(QStringLiteral("Modify Wagers Before Game Start")) + 32);
        list->setMinimumHeight(list->fontMetrics().height() * 10);
    }
    functions->addWidget(text1, 0, 0);
    functions->addWidget(text2, 0, 2);
    functions->addWidget(m_lstAvailable, 1, 0);
    functions->addWidget(m_lstSelected, 1, 2);
    auto *buttons = new QVBoxLayout;
    buttons->addStretch();
    const std::tuple<QString, QString, QString> moves[] = {
        {QStringLiteral("cmdSelect"), QStringLiteral(">"), QStringLiteral("Select highlighted")},
        {QStringLiteral("cmdDeselect"), QStringLiteral("<"), QStringLiteral("Deselect highlighted")},
        {QStringLiteral("cmdSelectAll"), QStringLiteral(">>"), QStringLiteral("Select all")},
        {QStringLiteral("cmdDeselectAll"), QStringLiteral("<<"), QStringLiteral("Deselect all")},
    };
    for (const auto &[name, caption, tip] : moves) {
        auto *button = new QPushButton(caption, frame2);
        button->setObjectName(name);
        button->setToolTip(tip);
        // Enter saves on this screen, so no move button may become a dialog's automatic default,
        // which Enter would press.
        button->setAutoDefault(false);
        buttons->addWidget(button);
        // The caption is the key that MoveButton looks up, so changing a caption here means
        // changing it in the connections and the tab order as well.
        m_moveButtons.insert(caption, button);
    }
    buttons->addStretch();
    functions->addLayout(buttons, 1, 1);
    m_txtFunctionDesc = new QPlainTextEdit(frame2);
    m_txtFunctionDesc->setObjectName(QStringLiteral("txtFunctionDesc"));
    m_txtFunctionDesc->setReadOnly(true);
    // Tab passes this box by, but a click still reaches it, so its text can be selected and
    // copied.
    m_txtFunctionDesc->setFocusPolicy(Qt::ClickFocus);
    m_txtFunctionDesc->setFixedHeight(m_txtFunctionDesc->fontMetrics().height() * 4);
    // Locked, not disabled: the text stays readable on the window's colour.
    QPalette locked = m_txtFunctionDesc->palette();
    locked.setColor(QPalette::Base, locked.color(QPalette::Button));
    m_txtFunctionDesc->setPalette(locked);
    functions->addWidget(m_txtFunctionDesc, 2, 0, 1, 3);
    layout->addWidget(frame2, 1);

    connect(MoveButton(QStringLiteral(">")), &QPushButton::clicked, this, &frmRoleMaint::cmdSelect_Click);
    connect(MoveButton(QStringLiteral("<")), &QPushButton::clicked, this, &frmRoleMaint::cmdDeselect_Click);
    connect(MoveButton(QStringLiteral(">>")), &QPushButton::clicked, this, &frmRoleMaint::cmdSelectAll_Click);
    connect(MoveButton(QStringLiteral("<<")), &QPushButton::clicked, this, &frmRoleMaint::cmdDeselectAll_Click);
    // The press that begins a double click has already made the item current, so the same handlers
    // as the buttons' can work from the current row.
    connect(m_lstAvailable, &QListWidget::itemDoubleClicked, this, &frmRoleMaint::cmdSelect_Click);
    connect(m_lstSelected, &QListWidget::itemDoubleClicked, this, &frmRoleMaint::cmdDeselect_Click);
    connect(m_lstAvailable, &QListWidget::currentRowChanged, this, [this] { ShowFunctionDescription(m_lstAvailable); });
    connect(m_lstSelected, &QListWidget::currentRowChanged, this, [this] { ShowFunctionDescription(m_lstSelected); });
    // A click on the item that is already current changes no row, yet the box may be showing a
    // function of the other list. The click signal brings the right description back.
    connect(m_lstAvailable, &QListWidget::itemClicked, this, [this] { ShowFunctionDescription(m_lstAvailable); });
    connect(m_lstSelected, &QListWidget::itemClicked, this, [this] { ShowFunctionDescription(m_lstSelected); });

    connect(m_role.get(), &CRole::RecordInvalid, this, [this](QStringList &errors) { ShowInvalid(errors); });
    // While a new role is being added its identifier is 0, which makes DeleteRecord return at once
    // and UndoChanges report that there is nothing to undo. The buttons are set before the prompt,
    // which is chosen from them.
    connect(m_role.get(), &CRole::BeforeRecordAdd, this, [this](short &) {
        setSavedButtons(false);
        m_roleID = 0;
        ShowStatusPrompt();
    });

    // Tab: the role's fields, then the lists with their buttons between them.
    setTabOrder(txtData(RoleName), m_txtDescription);
    setTabOrder(m_txtDescription, chkData(RoleActive));
    setTabOrder(chkData(RoleActive), m_lstAvailable);
    // Each button is chained to the one before it, giving the order available list, >, <, >>, <<,
    // selected list.
    QWidget *previous = m_lstAvailable;
    for (const QString &caption : {QStringLiteral(">"), QStringLiteral("<"), QStringLiteral(">>"), QStringLiteral("<<")}) {
        setTabOrder(previous, MoveButton(caption));
        previous = MoveButton(caption);
    }
    setTabOrder(previous, m_lstSelected);

    ReadFunctions();
    ShowStatusPrompt();
    WatchKeys();
    SetDesignSize(QSize(8200, 6600));
}

frmRoleMaint::~frmRoleMaint() = default;

// An unknown caption gives a null pointer.
QPushButton *frmRoleMaint::MoveButton(const QString &caption) const
{
    return m_moveButtons.value(caption);
}

void frmRoleMaint::setSavedButtons(bool saved)
{
    ToolButton(QStringLiteral("Delete"))->setEnabled(saved);
    ToolButton(QStringLiteral("New"))->setEnabled(saved);
}

// Every function with its description, in its order: read once for the screen's life.
void frmRoleMaint::ReadFunctions()
{
    // A failed read is shown and keeps the descriptions inserted so far; a function without one
    // appears with its name alone.
    m_descriptions.clear();
    try {
        m_role->GetAppFunctions();
        Platform::Recordset functions = m_role->rstAppFunctions();
        for (functions.MoveFirst(); !functions.IsEOF(); functions.MoveNext())
            m_descriptions.insert(functions.Value(QStringLiteral("AppFunctionID")).toInt(),
                                  Variant::Text(functions.Value(QStringLiteral("Description"))));
    } catch (const CorbaltError &e) {
        ShowError(e);
    }
}

// Loads the role and its grants with the identifier -1 in place of a stored one. This method
// leaves m_roleID and the tool buttons alone; the BeforeRecordAdd handler in the constructor
// resets them.
void frmRoleMaint::AddRole()
{
    try {
        m_role->GetRoles(-1);
        m_role->GetSelectedAppFunctions(-1);
    } catch (const CorbaltError &e) {
        ShowError(e);
        return;
    }
    // A window that has deleted its role can be used again: while this flag is set, SaveRecord
    // writes nothing and RecordChanged reports no change.
    m_deleted = false;
    LoadControls();
    txtData(RoleName)->setFocus();
}

void frmRoleMaint::GetRole(qint32 lRoleID)
{
    m_roleID = lRoleID;
    try {
        m_role->GetRoles(lRoleID);
        m_role->GetSelectedAppFunctions(lRoleID);
    } catch (const CorbaltError &e) {
        ShowError(e);
        return;
    }
    m_deleted = false;
    // This comes before LoadControls, which ends by choosing the status prompt from the New
    // button.
    setSavedButtons(true);
    LoadControls();
}

void frmRoleMaint::LoadControls()
{
    RecordScreen::LoadControls();
    // 0 means no limit, so if the column cannot be read, DescriptionChanged does not cut the text
    // to the size of an earlier row.
    m_descriptionLength = 0;
    QString description;
    try {
        const Platform::Field field = Row().Field(QStringLiteral("Description"));
        m_descriptionLength = field.DefinedSize();
        description = field.Value().isNull() ? QString() : Variant::Text(field.Value());
    } catch (const CorbaltError &) {
        // A row that cannot fill the box leaves it empty.
    }
    {
        // Filling the box would otherwise run DescriptionChanged and write the loaded text back
        // into the row as if the user had typed it.
        const QSignalBlocker quiet(m_txtDescription);
        m_txtDescription->setPlainText(description);
    }
    ShowRoleFunctions();
    ShowStatusPrompt();
}

void frmRoleMaint::DescriptionChanged()
{
    // The column's size is the most the box holds; a longer paste is cut there.
    QString text = m_txtDescription->toPlainText();
    // With a column size of 50, a paste that brings the text to 60 characters keeps the first 50.
    // The blocker stops the replacement from calling this method again, and the cursor is moved
    // because setPlainText puts it back at the start.
    if (m_descriptionLength > 0 && text.size() > m_descriptionLength) {
        text.truncate(m_descriptionLength);
        const QSignalBlocker quiet(m_txtDescription);
        m_txtDescription->setPlainText(text);
        m_txtDescription->moveCursor(QTextCursor::End);
    }
    // The text is stored only when there is a current row; at either end of the recordset, or with
    // it closed, there is nothing to write to.
    try {
        if (Row().IsOpen() && !Row().IsEOF() && !Row().IsBOF())
            Row().SetValue(QStringLiteral("Description"), text);
    } catch (const CorbaltError &e) {
        ShowError(e);
    }
}

bool frmRoleMaint::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_txtDescription && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter on the number pad carries the keypad modifier; removing it makes both Enter keys
        // act alike. With Shift, Ctrl or Alt held, the key goes to the base class only.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
            // The save Enter makes everywhere, then the key still reaches the box: a new line.
            RecordScreen::eventFilter(watched, event);
            // The line break comes after the save, so it reaches the row through
            // DescriptionChanged as a new edit.
            m_txtDescription->insertPlainText(QStringLiteral("\n"));
            return true;
        }
    }
    return RecordScreen::eventFilter(watched, event);
}

// Every function in its order, in the selected list when the role grants it.
void frmRoleMaint::ShowRoleFunctions()
{
    // Clearing and filling the lists changes their current rows; the flag keeps
    // ShowFunctionDescription quiet until both are complete.
    m_loading = true;
    m_lstAvailable->clear();
    m_lstSelected->clear();
    m_txtFunctionDesc->clear();
    try {
        // The grants are collected first so that one pass over all functions can place each: with
        // functions 1, 2 and 3 and a grant for 2, the selected list gets 2 and the available list
        // gets 1 and 3.
        QSet<qint32> granted;
        Platform::Recordset selected = m_role->rstSelectedAppFunctions();
        if (selected.IsOpen()) {
            for (selected.MoveFirst(); !selected.IsEOF(); selected.MoveNext())
                granted.insert(selected.Value(QStringLiteral("AppFunctionID")).toInt());
        }
        Platform::Recordset functions = m_role->rstAppFunctions();
        if (functions.IsOpen()) {
            for (functions.MoveFirst(); !functions.IsEOF(); functions.MoveNext()) {
                const qint32 id = functions.Value(QStringLiteral("AppFunctionID")).toInt();
                auto *item = new QListWidgetItem(Variant::Text(functions.Value(QStringLiteral("AppFunction"))));
                item->setData(Qt::UserRole, id);
                (granted.contains(id) ? m_lstSelected : m_lstAvailable)->addItem(item);
            }
        }
    } catch (const CorbaltError &) {
        // The lists show what could be read.
    }
    // Nothing is highlighted after a load, so > and < do nothing until the user picks a function.
    m_lstAvailable->setCurrentRow(-1);
    m_lstSelected->setCurrentRow(-1);
    // The lists now match what was read, so earlier moves no longer count as a change.
    m_functionsMoved = false;
    m_loading = false;
}

// Moves the current item to the end of the other list, so the target is in order of moving, not in
// function order. With no current row it does nothing and marks no change.
void frmRoleMaint::move(QListWidget *from, QListWidget *to)
{
    const int position = from->currentRow();
    if (from->count() == 0 || position < 0)
        return;
    m_loading = true;
    // takeItem gives up ownership of the item and addItem passes it to the other list, so it is
    // neither copied nor leaked, and its identifier travels with it.
    to->addItem(from->takeItem(position));
    m_loading = false;
    m_functionsMoved = true;
    // The highlight goes to the row above the one taken, or stays at the top: taking row 3
    // highlights row 2, taking row 0 highlights the new row 0. Repeated clicks can thus move one
    // function after another.
    if (from->count() > 0)
        from->setCurrentRow(position > 0 ? position - 1 : 0);
    // Called directly because the row number may not have changed, in which case no signal comes;
    // for an emptied list it clears the text.
    ShowFunctionDescription(from);
}

void frmRoleMaint::moveAll(QListWidget *from, QListWidget *to)
{
    if (from->count() == 0)
        return;
    m_loading = true;
    // Taking row 0 each time keeps the items in their order.
    while (from->count() > 0)
        to->addItem(from->takeItem(0));
    m_loading = false;
    m_functionsMoved = true;
    ShowFunctionDescription(from);
}

void frmRoleMaint::cmdSelect_Click()
{
    move(m_lstAvailable, m_lstSelected);
}

void frmRoleMaint::cmdDeselect_Click()
{
    move(m_lstSelected, m_lstAvailable);
}

void frmRoleMaint::cmdSelectAll_Click()
{
    moveAll(m_lstAvailable, m_lstSelected);
}

void frmRoleMaint::cmdDeselectAll_Click()
{
    moveAll(m_lstSelected, m_lstAvailable);
}

void frmRoleMaint::ShowFunctionDescription(QListWidget *list)
{
    if (m_loading)
        return;
    const QListWidgetItem *item = list->currentItem();
    if (list->count() == 0 || !item) {
        m_txtFunctionDesc->clear();
        return;
    }
    m_txtFunctionDesc->setPlainText(item->text() + QStringLiteral(":") + QLatin1Char('\n') +
                                    m_descriptions.value(item->data(Qt::UserRole).toInt()));
}

// Reads the identifiers ShowRoleFunctions stored in the items. If the list held 2 and function 1
// was then moved in, the result is 2, 1.
QList<qint32> frmRoleMaint::GetSelectedFunctionIDs() const
{
    QList<qint32> ids;
    for (int i = 0; i < m_lstSelected->count(); ++i)
        ids << m_lstSelected->item(i)->data(Qt::UserRole).toInt();
    return ids;
}

// Moved functions are a change as much as a typed name: closing asks before they are lost.
bool frmRoleMaint::RecordChanged() const
{
    // Checked first, as the row has been replaced by an empty recordset once the role is deleted.
    if (m_deleted)
        return false;
    return m_functionsMoved || m_role->DataChanged();
}

// True lets the caller go on, also for a deleted role, which has nothing left to write. On false
// the typed values and moved functions stay as they are and still count as changes.
bool frmRoleMaint::SaveRecord()
{
    if (m_deleted)
        return true;
    bool saved = false;
    try {
        saved = m_role->Save(GetSelectedFunctionIDs());
    } catch (const CorbaltError &e) {
        Prompts().Show(e.Description(), MsgBox::Exclamation, e.Source());
        return false;
    }
    if (!saved)
        return false;
    try {
        // A new role has its identifier only after the save. If it cannot be read, the earlier
        // value stays.
        m_roleID = Variant::TrimmedText(Row().Value(QStringLiteral("RoleID"))).toInt();
    } catch (const CorbaltError &) {
    }
    m_functionsMoved = false;
    if (m_onRoleSaved)
        m_onRoleSaved(m_roleID);
    setSavedButtons(true);
    ShowStatusPrompt();
    return true;
}

// Reading the stored role again restores the row and both lists, which also drops moves that were
// not saved.
void frmRoleMaint::UndoChanges()
{
    if (m_roleID != 0) {
        GetRole(m_roleID);
    } else {
        Prompts().Show(QStringLiteral("Nothing to undo."), MsgBox::Information, QStringLiteral("Nothing To Undo"));
    }
    ShowStatusPrompt();
}

void frmRoleMaint::DeleteRecord()
{
    if (m_roleID == 0)
        return;
    // Any answer but Yes keeps the role.
    if (Prompts().Show(QStringLiteral("Are you sure you want to delete this role?") + kCrLf + kCrLf +
                           QStringLiteral("Note: This will also delete any user assigned to the role."),
                       MsgBox::YesNo | MsgBox::Exclamation, QStringLiteral("Warning")) != MsgBox::Yes)
        return;
    try {
        m_role->Delete(m_roleID);
    } catch (const CorbaltError &e) {
        ShowError(e);
        return;
    }
    // The role is gone: closing asks nothing about it.
    m_deleted = true;
    m_role->rstData() = Platform::Recordset();
    if (m_onRoleDeleted)
        m_onRoleDeleted();
    close();
}

void frmRoleMaint::ShowStatusPrompt()
{
    SetStatusPrompt(ToolButton(QStringLiteral("New"))->isEnabled() ? QStringLiteral("Update role information.")
                                                                   : QStringLiteral("Add new role."));
    RefreshDate();
}

} // namespace Corbalt::Shell
