/*
 * Edits one schedule item, a game or a futures proposition, held as the first entry of a
 * CSchedules collection. The opener sets the public season, sport and mode members, calls
 * SetupForm once, then AddSchedule or GetSchedule. LoadControls copies the item's fields to the
 * screen and the _Validate methods copy the controls back. SaveRecord hands over to the
 * collection, which answers through the handlers connected in the constructor. The New button's
 * enabled state doubles as the mark for adding or updating: the Delete button and the standard
 * prompt are derived from it.
 */
#include "app/reference/frmScheduleMaint.h"

#include "app/reference/MaintenanceHelpers.h"
#include "app/reference/frmSchedule.h"
#include "app/screenkit/DeleteFailure.h"
#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/ScopedGuards.h"
#include "business/datacore/CCorbalt.h"
#include "business/datacore/CField.h"
#include "common/Conversion.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "controls/datepicker/DatePicker.h"
#include "controls/hyperlink/HyperlinkLabel.h"
#include "controls/lookup/Lookup.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace Corbalt::Reference {

using ScreenKit::kCrLf;

frmScheduleMaint::frmScheduleMaint(const Platform::Connection &connection, frmSchedule *browser, QWidget *parent)
    : RecordScreen(QStringLiteral("Schedule"), parent)
    , m_schedules(std::make_unique<CSchedules>())
    , m_browser(browser)
{
    setObjectName(QStringLiteral("frmScheduleMaint"));
    setWindowTitle(QStringLiteral("Schedule Item Maintenance"));
    SetQuestionKind(QStringLiteral("Schedule"));
    m_schedules->SetActiveConnection(connection);
    // The buttons have to exist before the next line, which uses the pointer from ToolButton
    // without a check.
    AddRecordToolButtons(QStringLiteral("game"));
    ToolButton(QStringLiteral("Save"))->setToolTip(QStringLiteral("Save game (Ctrl+S)"));

    // New goes off before the prompt is set, because StandardPrompt reads the buttons: with New
    // off and Save on it gives the add text. Clearing the collection lets the added item become
    // Item(1), the one that item() returns.
    connect(m_schedules.get(), &CSchedules::BeforeRecordAdd, this, [this](short &) {
        enableButton(QStringLiteral("New"), false);
        m_schedules->Clear();
        SetStatusPrompt();
    });
    // Qt keeps override cursors on a stack. This drops the top one and does nothing when the stack
    // is empty.
    connect(m_schedules.get(), &CSchedules::BeforeRecordDelete, this, [](short &) {
        QApplication::restoreOverrideCursor();
    });
    // The item's own errors come first. The collection's are the fallback when there is no item or
    // the item reports nothing.
    connect(m_schedules.get(), &CSchedules::RecordInvalid, this, [this] {
        QStringList errors;
        if (const CSchedule *held = item())
            errors = held->Errors();
        if (errors.isEmpty())
            errors = m_schedules->Errors();
        ShowInvalid(errors);
    });
    // The argument is a reference, so setting it to 1 is how this handler answers the running
    // save. Any answer but Yes counts as a refusal. The flag keeps that refusal for
    // SaveBeforeClose, which runs after the event is over.
    connect(m_schedules.get(), &CSchedules::Warning, this, [this](short &cancel) {
        QStringList warnings;
        if (const CSchedule *held = item())
            warnings = held->Warnings();
        const QString text = ScreenKit::CollectionToList(warnings, false, true) + kCrLf +
                             QStringLiteral("Do you still want to save your changes?");
        if (Prompts().Show(text, MsgBox::YesNo | MsgBox::Question, QStringLiteral("Warning")) != MsgBox::Yes) {
            cancel = 1;
            m_warningRefused = true;
        }
    });
    connect(m_schedules.get(), &CSchedules::RecordSaveComplete, this, [this] { afterSave(); });

    m_frame = new QGroupBox(QStringLiteral("Schedule item"), m_body);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    m_fraTeams = new QGroupBox(QStringLiteral("Teams"), m_frame);
    m_fraTeams->setObjectName(QStringLiteral("fraTeams"));
    // The name serves both as the object name and as the key in m_captions, through which
    // SetupForm finds the label again.
    const auto caption = [this](const QString &name, const QString &text, QWidget *parent) {
        auto *label = new QLabel(text, parent);
        label->setObjectName(name);
        m_captions.insert(name, label);
        return label;
    };
    caption(QStringLiteral("lblWeek"), QStringLiteral("Week:"), m_frame);
    caption(QStringLiteral("lblGameDate"), QStringLiteral("Game Date:"), m_frame);
    caption(QStringLiteral("lblGameTime"), QStringLiteral("Game Time:"), m_frame);
    caption(QStringLiteral("lblOdds"), QStringLiteral("Odds:"), m_frame);
    caption(QStringLiteral("lblAway"), QStringLiteral("Away"), m_fraTeams);
    caption(QStringLiteral("lblAt"), QStringLiteral("@"), m_fraTeams);
    caption(QStringLiteral("lblHome"), QStringLiteral("Home"), m_fraTeams);

    QComboBox *weeks = AddCombo(0, QStringLiteral("WeekID"), false, true, m_frame);
    Controls::DatePicker *date = AddDate(0, QStringLiteral("GameDate"), m_frame);
    date->SetAllowNull(true);
    date->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QLineEdit *time = AddText(GameTime, QStringLiteral("GameTime"), m_frame);
    QLineEdit *odds = AddText(Odds, QStringLiteral("Odds"), m_frame);
    for (QLineEdit *box : {time, odds})
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00:00 PM ET")) + 16);
    // The away lookup starts out in the outer frame because a futures item uses it as the
    // proposition box while the Teams group is hidden; as a child of that group it would be hidden
    // too. For a game, adding it to the group's layout in SetupForm moves it into the group.
    for (const int index : {Away, Home}) {
        Controls::Lookup *team = AddLookup(index, index == Away ? QStringLiteral("AwayTeamID")
                                                                : QStringLiteral("HomeTeamID"),
                                           index == Away ? m_frame : m_fraTeams);
        team->SetActiveConnection(connection);
        team->SetLookupTable(QStringLiteral("Team"));
        team->SetLookupField(QStringLiteral("Team"));
        team->SetLookupResultListFields(QStringLiteral("Team"));
        team->SetLookupIDField(QStringLiteral("TeamID"));
        team->SetLookupIDFieldFK(QStringLiteral("SportID"));
        team->SetFormWidth(4800);
        team->SetValue(-1);
        team->setMinimumWidth(team->fontMetrics().horizontalAdvance(QStringLiteral("Los Angeles Angels (1H)")) + 40);
        // As tall as a text box: a frame short of room does not squeeze the text against its border.
        team->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    m_hlDoubleHeader = new Controls::HyperlinkLabel(m_body);
    m_hlDoubleHeader->setObjectName(QStringLiteral("hlDoubleHeader"));
    m_hlDoubleHeader->SetCaption(QStringLiteral("Double header setup"));
    m_hlDoubleHeader->setVisible(false);
    // Setting open to false keeps the link from opening anything itself. HelpContext returns 1820
    // while the flag is up and 1590 otherwise, so the guard has to live until ShowHelp has been
    // called.
    connect(m_hlDoubleHeader, &Controls::HyperlinkLabel::Click, this, [this](const QString &, bool &open) {
        open = false;
        // The double header page, not this screen's own.
        ScreenKit::FlagGuard page(m_doubleHeaderHelp);
        ShowHelp();
    });

    auto *layout = new QVBoxLayout(m_body);
    layout->addWidget(m_hlDoubleHeader, 0, Qt::AlignRight);
    layout->addWidget(m_frame);
    layout->addStretch();

    // Every week in its order, active or not.
    try {
        CCorbalt corbalt;
        corbalt.SetActiveConnection(connection);
        ScreenKit::ComboListBox box(*weeks);
        corbalt.GetData(GetDataType::Week, &box, QVariant(), false);
    } catch (const CorbaltError &e) {
        ShowCriticalError(e);
    }
    // A combo box selects its first entry when it is filled from empty, so the selection is taken
    // off again. Otherwise the first week would look chosen.
    weeks->setCurrentIndex(-1);
    SetStatusPrompt();
}

frmScheduleMaint::~frmScheduleMaint() = default;

// An unknown name gives a null pointer. SetupForm uses the results unchecked, so the names there
// must match those registered in the constructor.
QLabel *frmScheduleMaint::Caption(const QString &name) const
{
    return m_captions.value(name);
}

// Lays out controls the constructor already made, hiding those the mode does not use. Call it
// once, after the public members are set: Qt refuses a second layout on m_frame, and the mode
// flags and the sport are read only here.
void frmScheduleMaint::SetupForm(const QString &seasonSport)
{
    auto *grid = new QGridLayout(m_frame);
    QLabel *week = Caption(QStringLiteral("lblWeek"));
    QLabel *date = Caption(QStringLiteral("lblGameDate"));
    QLabel *time = Caption(QStringLiteral("lblGameTime"));
    QLabel *odds = Caption(QStringLiteral("lblOdds"));
    Controls::Lookup *away = luData(Away);
    Controls::Lookup *home = luData(Home);
    if (bFutures) {
        // Event date, proposition and odds, one under the other; no home team, week or time.
        m_fraTeams->setVisible(false);
        home->setVisible(false);
        week->setVisible(false);
        cboData(0)->setVisible(false);
        txtData(GameTime)->setVisible(false);
        date->setText(QStringLiteral("Event Date:"));
        time->setText(QStringLiteral("Proposition:"));
        grid->addWidget(date, 0, 0);
        grid->addWidget(dtData(0), 0, 1, Qt::AlignLeft);
        grid->addWidget(time, 1, 0);
        grid->addWidget(away, 1, 1);
        grid->addWidget(odds, 2, 0);
        grid->addWidget(txtData(Odds), 2, 1, Qt::AlignLeft);
        grid->setColumnStretch(1, 1);
        m_hlDoubleHeader->setVisible(false);
        setTabOrder(dtData(0), away);
        setTabOrder(away, txtData(Odds));
    } else {
        odds->setVisible(false);
        txtData(Odds)->setVisible(false);
        // Counts the rows used on the left, which also sets the height of the Teams group beside
        // them. With weeks the rows are week, date and time, so it ends at 3; without weeks it
        // ends at 2.
        int row = 0;
        if (bWeeks) {
            grid->addWidget(week, row, 0);
            grid->addWidget(cboData(0), row++, 1);
        } else {
            week->setVisible(false);
            cboData(0)->setVisible(false);
        }
        grid->addWidget(date, row, 0);
        grid->addWidget(dtData(0), row++, 1, Qt::AlignLeft);
        grid->addWidget(time, row, 0);
        grid->addWidget(txtData(GameTime), row++, 1, Qt::AlignLeft);
        grid->setRowStretch(row, 1);
        auto *teams = new QGridLayout(m_fraTeams);
        teams->addWidget(Caption(QStringLiteral("lblAway")), 0, 0);
        teams->addWidget(Caption(QStringLiteral("lblHome")), 0, 2);
        teams->addWidget(away, 1, 0);
        teams->addWidget(Caption(QStringLiteral("lblAt")), 1, 1, Qt::AlignCenter);
        teams->addWidget(home, 1, 2);
        teams->setRowStretch(2, 1);
        grid->addWidget(m_fraTeams, 0, 2, std::max(row, 2), 1);
        grid->setColumnStretch(2, 1);
        m_hlDoubleHeader->setVisible(frmSchedule::IsDoubleHeaderSport(seasonSport));
        QWidget *first = bWeeks ? static_cast<QWidget *>(cboData(0)) : dtData(0);
        if (bWeeks)
            setTabOrder(first, dtData(0));
        setTabOrder(dtData(0), txtData(GameTime));
        setTabOrder(txtData(GameTime), away);
        setTabOrder(away, home);
    }
    // The lookups are tied to the SportID column in the constructor, but its value can only be
    // given here, since the opener fills lSportID after construction.
    away->SetLookupIDFieldFKValue(lSportID);
    home->SetLookupIDFieldFKValue(lSportID);
    WatchKeys();
    SetDesignSize(bFutures ? QSize(5200, 2600) : QSize(8400, 2800));
}

// The collection counts from 1. An empty collection gives null, which callers must expect before
// the first load and after a Clear.
CSchedule *frmScheduleMaint::item() const
{
    return m_schedules->Count() > 0 ? m_schedules->Item(1) : nullptr;
}

// Finds the item's field through the column name the control was registered with. The result is
// null when no item is held or the control has no column, and the _Validate methods then write
// nothing.
CField *frmScheduleMaint::field(const QWidget *control) const
{
    CSchedule *held = item();
    const QString column = ColumnOf(control);
    return held && !column.isEmpty() ? held->Fields().Item(column) : nullptr;
}

bool frmScheduleMaint::buttonEnabled(const QString &key) const
{
    const QToolButton *button = ToolButton(key);
    return button && button->isEnabled();
}

void frmScheduleMaint::enableButton(const QString &key, bool enabled)
{
    if (QToolButton *button = ToolButton(key))
        button->setEnabled(enabled);
}

// Errors from the collection pass to the caller; NewRecord catches them, and another opener has to
// do the same. The controls are emptied under the loading flag before LoadControls shows the new
// item's own values. m_lScheduleID is left alone, so Undo during an add goes back to the item
// shown before, if there was one.
void frmScheduleMaint::AddSchedule()
{
    m_schedules->AddNew(lSeasonID);
    {
        ScreenKit::FlagGuard loading(*m_loading);
        dtData(0)->SetValue(Variant::Null());
        for (const int index : {Away, Home}) {
            luData(index)->SetValue(0);
            luData(index)->SetText(QString());
        }
    }
    LoadControls();
    SetStatusPrompt(QStringLiteral("Add new schedule item."));
    if (cboData(0)->isVisibleTo(this))
        cboData(0)->setFocus();
    else
        dtData(0)->setFocus();
}

// The key is remembered before the read because UndoChanges uses it to fetch the item again.
// Errors from the read go to the caller.
void frmScheduleMaint::GetSchedule(qint32 lScheduleID)
{
    m_lScheduleID = lScheduleID;
    m_schedules->GetSchedules(lSeasonID, lScheduleID, false, 0);
    LoadControls();
}

// Fills each control from its field, or blanks it when there is no item. The loading flag is up
// just for the filling; the toolbar and prompt follow once it is down. The flag may belong to the
// opener, see SetLoadingFlag.
void frmScheduleMaint::LoadControls()
{
    {
        ScreenKit::FlagGuard loading(*m_loading);
        for (const int index : {GameTime, Odds}) {
            QLineEdit *box = txtData(index);
            // The length limit is set before the text, since a line edit cuts its text to the
            // limit in force. A field without a positive length leaves the box's limit as it was.
            const CField *value = field(box);
            if (value && value->Length() > 0)
                box->setMaxLength(value->Length());
            box->setText(value && !value->Value().isNull() ? Variant::TrimmedText(value->Value()) : QString());
        }
        QComboBox *weeks = cboData(0);
        // Starting from no selection means that a week key missing from the list shows as blank
        // instead of keeping the previous item's week.
        weeks->setCurrentIndex(-1);
        if (const CField *value = field(weeks)) {
            const qint32 key = KeyValue(value->Value());
            for (int i = 0; i < weeks->count(); ++i)
                if (weeks->itemData(i).toInt() == key)
                    weeks->setCurrentIndex(i);
        }
        Controls::DatePicker *date = dtData(0);
        // A field holding a real date is passed on as it is, and text is parsed by GameDateOf.
        // Text that gives no valid date, or a conversion that throws, leaves the picker empty, so
        // one bad date does not stop the rest of the item from loading.
        try {
            const CField *value = field(date);
            const QDate day = value ? GameDateOf(Variant::TrimmedText(value->Value())) : QDate();
            if (value && value->Value().typeId() == QMetaType::QDate)
                date->SetValue(value->Value());
            else if (day.isValid())
                date->SetValue(day);
            else
                date->SetValue(Variant::Null());
        } catch (const CorbaltError &) {
            date->SetValue(Variant::Null());
        }
        for (const int index : {Away, Home}) {
            const CField *value = field(luData(index));
            const QVariant key = value ? value->Value() : QVariant();
            // A null or empty key becomes -1, the lookup's value for no choice. luData_Validate
            // turns it into 0 on the way back.
            luData(index)->SetValue(Variant::IsNull(key) || Variant::IsEmpty(key) ? -1 : KeyValue(key));
        }
    }
    SetToolbarState();
    SetStatusPrompt();
}

// The padded time goes into the box first and the field is then written from the box, so both hold
// the same text. The field's length decides the padding, or the box's limit when the field gives
// none.
void frmScheduleMaint::txtData_Validate(int index)
{
    QLineEdit *box = txtData(index);
    CField *value = field(box);
    if (!value)
        return;
    if (index == GameTime)
        box->setText(PaddedTime(box->text(), value->Length() > 0 ? value->Length() : box->maxLength()));
    value->SetValue(box->text());
}

// With nothing selected the field keeps its value, so leaving an empty week box does not overwrite
// the week.
void frmScheduleMaint::cboData_Validate(int index)
{
    const QComboBox *box = cboData(index);
    CField *value = field(box);
    if (value && box->currentIndex() >= 0)
        value->SetValue(box->currentData().toInt());
}

// A lookup without a choice holds -1, which is stored as 0; a real key such as 12 is stored
// unchanged.
void frmScheduleMaint::luData_Validate(int index)
{
    if (CField *value = field(luData(index)))
        value->SetValue(std::max(luData(index)->Value(), 0));
}

// Writes the date as text with leading zeros, so 8 September 2024 becomes "09/08/2024". A cleared
// picker yields neither a date nor a date-time and stores null.
void frmScheduleMaint::dtData_Validate(int index)
{
    CField *value = field(dtData(index));
    if (!value)
        return;
    const QVariant picked = dtData(index)->Value();
    // The fields hold game dates as the book writes them in texts.
    if (picked.typeId() == QMetaType::QDate)
        value->SetValue(picked.toDate().toString(QStringLiteral("MM/dd/yyyy")));
    else if (picked.typeId() == QMetaType::QDateTime)
        value->SetValue(picked.toDateTime().date().toString(QStringLiteral("MM/dd/yyyy")));
    else
        value->SetValue(Variant::Null());
}

// Pads when the trimmed text starts with one ASCII digit and a colon and is shorter than the
// field. With a field length of 8, "7:30 PM" has 7 characters and becomes "07:30 PM"; with a
// length of 7 it stays. "12:30 PM" stays because its second character is not a colon. Text that is
// not padded comes back untrimmed.
QString frmScheduleMaint::PaddedTime(const QString &text, int fieldLength)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() >= 2 && trimmed.size() < fieldLength && trimmed.at(0).isDigit() &&
        trimmed.at(0).unicode() < 128 && trimmed.at(1) == QLatin1Char(':'))
        return QLatin1Char('0') + trimmed;
    return text;
}

// Control characters pass, so editing keys keep working. A colon is taken once, and not as the
// first character: after "7" it is accepted, after "7:3" it is refused. The letters are those
// needed for AM, PM and ET; their order is not checked.
bool frmScheduleMaint::TimeKeyAccepted(const QString &boxText, QChar typed)
{
    const QChar upper = typed.toUpper();
    if (upper.unicode() < 32)
        return true;
    const bool colonAllowed = !boxText.trimmed().isEmpty() && !boxText.contains(QLatin1Char(':'));
    const QString allowed = colonAllowed ? QStringLiteral("0123456789:PAMET ") : QStringLiteral("0123456789PAMET ");
    return allowed.contains(upper);
}

// Takes ASCII digits and one slash that may not come first. In "3/1" the slash is accepted after
// the "3", and a second one is refused.
bool frmScheduleMaint::OddsKeyAccepted(const QString &boxText, QChar typed)
{
    if (typed.unicode() < 32)
        return true;
    const bool slashAllowed = !boxText.trimmed().isEmpty() && !boxText.contains(QLatin1Char('/'));
    return (typed.unicode() < 128 && typed.isDigit()) || (slashAllowed && typed == QLatin1Char('/'));
}

// Returning true consumes the key and false lets the box handle it. Keys that yield no single
// printable character, such as the arrows, are let through.
bool frmScheduleMaint::ScreenKey(QObject *watched, QKeyEvent *event)
{
    QLineEdit *time = txtData(GameTime);
    QLineEdit *odds = txtData(Odds);
    if (watched != time && watched != odds)
        return false;
    const QString typed = event->text();
    if (typed.size() != 1 || typed.at(0).unicode() < 32)
        return false;
    auto *box = static_cast<QLineEdit *>(watched);
    // Typing over a whole selection replaces it.
    const QString before = box->selectionLength() == box->text().size() ? QString() : box->text();
    if (watched == odds)
        return !OddsKeyAccepted(before, typed.at(0));
    if (!TimeKeyAccepted(before, typed.at(0)))
        return true;
    const QChar upper = typed.at(0).toUpper();
    if (upper != typed.at(0)) {
        // A lower-case letter goes in as its capital.
        box->insert(QString(upper));
        return true;
    }
    return false;
}

void frmScheduleMaint::TextFocus(int index, bool in, Qt::FocusReason)
{
    if (in && index == Odds)
        SetStatusPrompt(QStringLiteral("Enter the odds as ##/##. For example, 3/1."));
    else if (!in)
        SetStatusPrompt();
}

// Delete copies the state of New, so it is off while an item is being added. Callers that change
// New must do so before calling this.
void frmScheduleMaint::SetToolbarState()
{
    enableButton(QStringLiteral("Save"), true);
    enableButton(QStringLiteral("Undo"), true);
    enableButton(QStringLiteral("Delete"), buttonEnabled(QStringLiteral("New")));
    // An item the download added keeps its teams and odds.
    const CSchedule *held = item();
    const bool own = !held || held->Number(QStringLiteral("Web")) == 0;
    for (const int index : {Away, Home})
        luData(index)->SetEnabled(own);
    PaintBox(txtData(Odds), own);
}

QString frmScheduleMaint::StandardPrompt() const
{
    if (!buttonEnabled(QStringLiteral("Save")))
        return QStringLiteral("Changes are not permitted.");
    if (buttonEnabled(QStringLiteral("New")))
        return QStringLiteral("Update schedule item.");
    return QStringLiteral("Add new schedule item.");
}

// Blank text stands for the standard prompt, which depends on the buttons, so set their state
// first.
void frmScheduleMaint::SetStatusPrompt(const QString &text)
{
    RecordScreen::SetStatusPrompt(text.trimmed().isEmpty() ? StandardPrompt() : text);
    RefreshDate();
}

// The refusal flag is reset first, so that a No from an earlier save does not count against this
// one. The Warning handler may raise it again while Save runs.
bool frmScheduleMaint::SaveRecord()
{
    m_warningRefused = false;
    try {
        return m_schedules->Save(false, 0);
    } catch (const CorbaltError &e) {
        // A failure the save could not get past (the database's, a game changed on another
        // computer since it was read) is shown, not swallowed.
        Prompts().Show(e.Description(), MsgBox::Exclamation,
                       e.Number() == CSchedules::kScoreMoved ? QStringLiteral("Game Changed on Another Computer")
                                                             : e.Source());
        return false;
    }
}

bool frmScheduleMaint::SaveBeforeClose()
{
    // A No to the warning keeps the edits on screen rather than dropping them.
    return SaveRecord() && !m_warningRefused;
}

// Keeps the saved key so that Undo and Delete work on a newly added item; if it cannot be read,
// the earlier key stays. The grid is reloaded before the item is shown in it, as a new item is not
// there until then. New is enabled before SetToolbarState, which derives Delete from it.
void frmScheduleMaint::afterSave()
{
    try {
        m_lScheduleID = KeyValue(m_schedules->rstData().Value(QStringLiteral("ScheduleID")));
    } catch (const CorbaltError &) {
    }
    if (m_browser) {
        m_browser->LoadSchedulesGrid(lSeasonID);
        m_browser->ShowScheduleItem(m_lScheduleID);
    }
    enableButton(QStringLiteral("New"), true);
    SetToolbarState();
    SetStatusPrompt();
}

bool frmScheduleMaint::RecordChanged() const
{
    const CSchedule *held = item();
    return held && held->DataChanged();
}

// Undo reads the item again from the database instead of reversing edits. With no key remembered
// there is nothing to read, as with a first item not yet saved. New is enabled first because
// LoadControls sets Delete from it.
void frmScheduleMaint::UndoChanges()
{
    if (m_lScheduleID != 0) {
        enableButton(QStringLiteral("New"), true);
        try {
            m_schedules->Clear();
            m_schedules->GetSchedules(lSeasonID, m_lScheduleID, false, 0);
            LoadControls();
        } catch (const CorbaltError &e) {
            ShowCriticalError(e);
        }
    } else {
        Prompts().Show(QStringLiteral("Nothing to undo."), MsgBox::Information, QStringLiteral("Nothing To Undo"));
    }
    SetStatusPrompt();
}

void frmScheduleMaint::NewRecord()
{
    try {
        AddSchedule();
    } catch (const CorbaltError &e) {
        ShowCriticalError(e);
    }
}

// A refused question or a failed delete leaves the window open with its item. After a successful
// delete the collection is cleared before close, since RecordChanged then finds no item and
// reports no changes.
void frmScheduleMaint::DeleteRecord()
{
    const QString question = QStringLiteral("Are you sure you want to delete this schedule item?") + kCrLf + kCrLf +
                             QStringLiteral("Note: This will also delete all wagers made on this game.");
    if (!ConfirmDelete([&] { return m_schedules->DeleteQuestion(m_lScheduleID, question); }))
        return;
    try {
        m_schedules->Delete(m_lScheduleID);
        if (m_onRecordsDeleted)
            m_onRecordsDeleted();
        if (m_browser)
            m_browser->LoadSchedulesGrid(lSeasonID);
    } catch (const CorbaltError &e) {
        ScreenKit::ShowDeleteFailure(e, QStringLiteral("Delete Schedule"));
        return;
    }
    // The item is gone: closing asks nothing about it.
    m_schedules->Clear();
    close();
}

// Save is handled here because a tool button takes no focus when clicked, so the box being edited
// has not been left and its value is not yet in the item. The other keys go to the base class.
void frmScheduleMaint::ToolbarClick(const QString &key)
{
    repaint();
    if (key == QLatin1String("Save")) {
        // The field being typed in is written first; the save copies nothing more.
        if (QWidget *focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
            Commit(focus);
        SaveRecord();
        return;
    }
    RecordScreen::ToolbarClick(key);
}

} // namespace Corbalt::Reference
