/*
 * Edits one parlay, teaser or round robin in a window whose rows, prompts and permitted keys
 * follow m_kind. The record is item 1 of a CCustomBets collection: LoadControls copies its row
 * into the boxes, the Validate methods write the boxes back into its fields, and SaveRecord saves
 * it. The collection's signals report the outcome, and their handlers update the buttons, the key
 * fields and the owner's callbacks. m_currentCustomBet holds the key of the stored record and is 0
 * while a new one is being entered. The kind has to be set before a record is added or read, since
 * neither step works it out from the data.
 */
#include "app/custombets/frmCustomBetMaint.h"

#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/WindowSize.h"
#include "app/screenkit/frmMessage.h"
#include "business/datacore/CCorbalt.h"
#include "common/CCommon.h"
#include "common/Conversion.h"
#include "common/PromptService.h"
#include "common/Variant.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace Corbalt::CustomBets {

using ScreenKit::kCrLf;

namespace {

// For failures while adding, reading, undoing or deleting. SaveRecord and a refused delete use the
// error's own source as the caption instead of its number.
void showMaintCritical(const CorbaltError &e)
{
    Prompts().Show(QStringLiteral("The following error has occurred:") + kCrLf + kCrLf + e.Description(),
                   MsgBox::Critical, QStringLiteral("Error: %1").arg(e.Number()));
}

QLabel *rowLabel(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

QString frmCustomBetMaint::TeaserRule()
{
    return QStringLiteral("Teasers must be set up as follows: If you have a 4 team 3 point NBA teaser, you must also "
                          "have a 3 team 3 point NBA teaser and a 2 team 3 point NBA teaser.");
}

frmCustomBetMaint::frmCustomBetMaint(const Platform::Connection &connection, QWidget *parent)
    : RecordScreen(QStringLiteral("Parlay"), parent)
    , m_oCustomBet(std::make_unique<CCustomBets>())
{
    setObjectName(QStringLiteral("frmCustomBetMaint"));
    setWindowTitle(QStringLiteral("Parlays & Teasers Maintenance"));
    m_oCustomBet->SetActiveConnection(connection);
    AddRecordToolButtons(QStringLiteral("parlay/teaser"));

    auto *layout = new QVBoxLayout(m_body);
    m_fraCustomBet = new QGroupBox(QStringLiteral("Parlay/Teaser Information"), m_body);
    m_fraCustomBet->setObjectName(QStringLiteral("fraCustomBet"));
    m_rows = new QGridLayout(m_fraCustomBet);
    m_lblTeams = rowLabel(QStringLiteral("# of Teams:"), QStringLiteral("Label9"), m_fraCustomBet);
    m_lblOdds = rowLabel(QStringLiteral("Odds:"), QStringLiteral("lblOdds"), m_fraCustomBet);
    m_lblPoints = rowLabel(QStringLiteral("Spread +/-:"), QStringLiteral("lblPoints"), m_fraCustomBet);
    m_lblOUPoints = rowLabel(QStringLiteral("O/U +/-:"), QStringLiteral("lblOUPoints"), m_fraCustomBet);
    m_lblSport = rowLabel(QStringLiteral("Sport:"), QStringLiteral("lblSport"), m_fraCustomBet);
    AddText(Teams, QStringLiteral("Teams"), m_fraCustomBet);
    AddText(Odds, QStringLiteral("Odds"), m_fraCustomBet);
    AddText(Points, QStringLiteral("Points"), m_fraCustomBet);
    AddText(OUPoints, QStringLiteral("OUPoints"), m_fraCustomBet);
    AddCombo(0, QStringLiteral("SportID"), false, true, m_fraCustomBet);
    AddCheck(0, QStringLiteral("Inactive"), QStringLiteral("Active"), m_fraCustomBet);
    for (int index : {Teams, Points, OUPoints})
        txtData(index)->setMaximumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 8 + 16);
    txtData(Odds)->setMaximumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 10 + 16);
    cboData(0)->setMinimumContentsLength(14);
    m_lblTeaser = new QLabel(TeaserRule(), m_fraCustomBet);
    m_lblTeaser->setObjectName(QStringLiteral("lblTeaser"));
    m_lblTeaser->setWordWrap(true);
    m_lblTeaser->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblTeaser->setMargin(4);
    m_lblTeaser->setMinimumWidth(fontMetrics().averageCharWidth() * 30);
    m_lblTeaser->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 192); color: rgb(0, 0, 255);"));
    m_rows->setColumnStretch(4, 1);
    layout->addWidget(m_fraCustomBet);
    layout->addStretch();

    // Every sport, active or not, by name with its key.
    try {
        // A failed read is shown but does not keep the window from opening; the sport list is then
        // short or empty.
        ScreenKit::ComboListBox sports(*cboData(0));
        CCorbalt corbalt;
        corbalt.SetActiveConnection(connection);
        corbalt.GetData(Sport, &sports, QVariant(), false);
    } catch (const CorbaltError &e) {
        showMaintCritical(e);
    }
    // A combo box makes its first item current when it is filled. Clearing that keeps a sport
    // nobody chose from being written, because cboData_Validate leaves the column alone at index
    // -1.
    cboData(0)->setCurrentIndex(-1);

    // The buttons go off before the prompt is set, since ShowStatusPrompt reads the New button to
    // choose between "Add a new" and "Update". Key 0 marks the record as not stored yet, which
    // UndoChanges relies on.
    connect(m_oCustomBet.get(), &CCustomBets::BeforeRecordAdd, this, [this](short &) {
        setSavedButtons(false);
        setKeyFieldsEnabled(true);
        m_currentCustomBet = 0;
        m_oCustomBet->Clear();
        ShowStatusPrompt(QString());
    });
    connect(m_oCustomBet.get(), &CCustomBets::RecordDeleteComplete, this, [this] {
        if (m_onDeleted)
            m_onDeleted(m_kind);
    });
    connect(m_oCustomBet.get(), &CCustomBets::RecordInvalid, this, [this] { RecordInvalid(); });
    connect(m_oCustomBet.get(), &CCustomBets::RecordSaveComplete, this, [this] { RecordSaveComplete(); });

    // The message window is shared, so its text, caption, style, wrap and width are set afresh on
    // each call and do not depend on what another caller left there.
    m_problemWindow = [this](const QString &caption, const QString &text) {
        ScreenKit::frmMessage &window = ScreenKit::frmMessage::Shared();
        window.SetText(text);
        window.SetCaption(caption);
        window.SetMessageStyle(MsgBox::Exclamation);
        window.SetWordWrap(true);
        window.SetFormWidth(6200);
        window.ShowMessage();
        repaint();
    };
    // These come last because SetupForm moves, hides and renames controls and tool buttons that
    // must exist by then.
    WatchKeys();
    SetupForm();
}

frmCustomBetMaint::~frmCustomBetMaint() = default;

// Any kind other than Teaser and RoundRobin is named as a parlay, in line with the last branch of
// SetupForm.
QString frmCustomBetMaint::KindName() const
{
    switch (m_kind) {
    case Teaser:
        return QStringLiteral("Teaser");
    case RoundRobin:
        return QStringLiteral("Round Robin");
    default:
        return QStringLiteral("Parlay");
    }
}

QLabel *frmCustomBetMaint::FieldLabel(Field field) const
{
    switch (field) {
    case Teams:
        return m_lblTeams;
    case Odds:
        return m_lblOdds;
    case Points:
        return m_lblPoints;
    case OUPoints:
        return m_lblOUPoints;
    }
    return nullptr;
}

// Changes the layout but loads nothing. AddCustomBet passes m_kind on to the new record, so the
// kind has to be set before it is called.
void frmCustomBetMaint::SetCustomBetKind(GetDataType kind)
{
    m_kind = kind;
    SetupForm();
}

// The boxes a kind uses: Teams and Odds for a parlay, Teams and Points for a round robin, all four
// for a teaser. txtData_Validate asks here first, so text left in a hidden box does not get into
// the record.
bool frmCustomBetMaint::usesText(int index) const
{
    switch (index) {
    case Teams:
        return true;
    case Odds:
        return m_kind != RoundRobin;
    case Points:
        return m_kind != Parlay;
    case OUPoints:
        return m_kind == Teaser;
    default:
        return false;
    }
}

void frmCustomBetMaint::SetupForm()
{
    const QString name = KindName();
    const QString lower = name.toLower();
    setWindowTitle(name + QStringLiteral(" Maintenance"));
    m_fraCustomBet->setTitle(name + QStringLiteral(" Information"));
    ToolButton(QStringLiteral("Save"))->setToolTip(QStringLiteral("Save %1 information (Ctrl+S)").arg(lower));
    ToolButton(QStringLiteral("New"))->setToolTip(QStringLiteral("Add a %1 (Ctrl+N)").arg(lower));
    ToolButton(QStringLiteral("Delete"))->setToolTip(QStringLiteral("Delete %1 (Ctrl+D)").arg(lower));

    // The rows are placed afresh for the kind, so running this again changes nothing.
    QWidget *const rowsInOrder[] = {m_lblTeams, txtData(Teams), m_lblSport, cboData(0), m_lblOdds, txtData(Odds),
                                    m_lblPoints, txtData(Points), m_lblOUPoints, txtData(OUPoints), chkData(0),
                                    m_lblTeaser};
    // Taking a widget out of the grid neither deletes nor hides it, so the branches below must
    // hide whatever their kind does not use.
    for (QWidget *widget : rowsInOrder)
        m_rows->removeWidget(widget);
    // Showing the pair again matters after a change of kind: the earlier kind may have hidden it.
    const auto place = [this](QLabel *label, QWidget *box, int row) {
        m_rows->addWidget(label, row, 0);
        m_rows->addWidget(box, row, 1);
        label->setVisible(true);
        box->setVisible(true);
    };
    const auto hide = [](std::initializer_list<QWidget *> widgets) {
        for (QWidget *widget : widgets)
            widget->setVisible(false);
    };
    place(m_lblTeams, txtData(Teams), 0);
    m_lblPoints->setText(m_kind == RoundRobin ? QStringLiteral("Ways:") : QStringLiteral("Spread +/-:"));
    // Counts the next free row. A teaser fills rows 1 to 3 and leaves 4 for the Active box; the
    // other kinds fill row 1 and leave 2.
    int next = 1;
    if (m_kind == Teaser) {
        m_rows->addWidget(m_lblSport, 0, 2);
        m_rows->addWidget(cboData(0), 0, 3, 1, 2);
        m_lblSport->setVisible(true);
        cboData(0)->setVisible(true);
        place(m_lblPoints, txtData(Points), next++);
        place(m_lblOUPoints, txtData(OUPoints), next++);
        place(m_lblOdds, txtData(Odds), next++);
        // The note takes rows 1 to 3 and columns 2 to 4, beside the three number rows and under
        // the sport. Column 4 is the one that stretches, so a wider window gives its room to the
        // note.
        m_rows->addWidget(m_lblTeaser, 1, 2, 3, 3);
        m_lblTeaser->setVisible(true);
        // setTabOrder puts its second widget right after its first, so the pairs must run from the
        // start of the chain to its end. The sport sits in the top row but is reached after the
        // odds.
        setTabOrder(txtData(Teams), txtData(Points));
        setTabOrder(txtData(Points), txtData(OUPoints));
        setTabOrder(txtData(OUPoints), txtData(Odds));
        setTabOrder(txtData(Odds), cboData(0));
        setTabOrder(cboData(0), chkData(0));
    } else if (m_kind == RoundRobin) {
        place(m_lblPoints, txtData(Points), next++);
        hide({m_lblSport, cboData(0), m_lblOdds, txtData(Odds), m_lblOUPoints, txtData(OUPoints), m_lblTeaser});
        setTabOrder(txtData(Teams), txtData(Points));
        setTabOrder(txtData(Points), chkData(0));
    } else {
        place(m_lblOdds, txtData(Odds), next++);
        hide({m_lblSport, cboData(0), m_lblPoints, txtData(Points), m_lblOUPoints, txtData(OUPoints), m_lblTeaser});
        setTabOrder(txtData(Teams), txtData(Odds));
        setTabOrder(txtData(Odds), chkData(0));
    }
    m_rows->addWidget(chkData(0), next, 1, 1, 2);
    chkData(0)->setVisible(true);
    // The status bar holds the kind's longest prompt uncut.
    if (QLabel *panel = StatusBar().Panel(QStringLiteral("Prompt"))) {
        QStringList prompts{QStringLiteral("Enter the number of teams that make up the %1.").arg(lower),
                            QStringLiteral("Update %1 information.").arg(lower)};
        if (usesText(Odds))
            prompts << (m_kind == Parlay ? QStringLiteral("Enter the odds. (e.g. 3/1, 5/2, 13/5 etc)")
                                         : QStringLiteral("Enter the odds. (e.g. 3/1, 5/2, -110, +125, EVEN, etc)"));
        int widest = 0;
        for (const QString &prompt : std::as_const(prompts))
            widest = std::max(widest, panel->fontMetrics().horizontalAdvance(prompt));
        // The widest prompt in pixels, plus the panel's margin on both sides and 8 pixels to
        // spare.
        panel->setMinimumWidth(widest + panel->margin() * 2 + 8);
    }
    // A teaser's four rows and note; the parlay and round robin are shorter (two rows). Sized
    // only when the kind changes, so an activation keeps the size the user gave the window.
    if (m_sizedKind != m_kind) {
        m_sizedKind = m_kind;
        SetDesignSize(m_kind == Teaser ? QSize(7200, 3600) : QSize(5200, 2400));
    }
}

// An empty prompt asks for the default text. The enabled New button stands for a stored record
// here, so callers set the buttons before they call this.
void frmCustomBetMaint::ShowStatusPrompt(const QString &prompt)
{
    const QString lower = KindName().toLower();
    if (!prompt.trimmed().isEmpty())
        SetStatusPrompt(prompt);
    else if (ToolButton(QStringLiteral("New"))->isEnabled())
        SetStatusPrompt(QStringLiteral("Update %1 information.").arg(lower));
    else
        SetStatusPrompt(QStringLiteral("Add a new %1.").arg(lower));
    RefreshDate();
}

// Besides opening the two buttons this records whether the shown record is stored:
// ShowStatusPrompt and RecordSaveComplete both read that back from the New button.
void frmCustomBetMaint::setSavedButtons(bool saved)
{
    ToolButton(QStringLiteral("Delete"))->setEnabled(saved);
    ToolButton(QStringLiteral("New"))->setEnabled(saved);
}

// Teams, sport and Points can be edited while a record is being added and are locked once it is
// stored. Odds and the Over/Under points are not touched here and stay open.
void frmCustomBetMaint::setKeyFieldsEnabled(bool enabled)
{
    PaintBox(txtData(Teams), enabled);
    PaintBox(cboData(0), enabled);
    PaintBox(txtData(Points), enabled);
}

// Errors go on to the caller; NewRecord is the variant that shows them. AddNew has to run before
// LoadControls, which fills the boxes from the new row and opens the key fields because the record
// is in its adding state.
void frmCustomBetMaint::AddCustomBet()
{
    m_oCustomBet->AddNew(m_kind);
    LoadControls();
    txtData(Teams)->setFocus(Qt::OtherFocusReason);
    // Qt sends no focus event when the box already has the focus or the window is not shown yet,
    // so the prompt is set by hand as well.
    TextFocus(Teams, true, Qt::OtherFocusReason);
}

void frmCustomBetMaint::NewRecord()
{
    try {
        AddCustomBet();
    } catch (const CorbaltError &e) {
        showMaintCritical(e);
    }
}

// The row is read by its key, and the screen does not take its kind from it: SetCustomBetKind must
// have been called with the matching kind. The buttons are set before LoadControls because that
// ends by choosing the prompt from them.
void frmCustomBetMaint::GetCustomBet(qint32 lCustomBetID)
{
    m_currentCustomBet = lCustomBetID;
    m_oCustomBet->GetCustomBets(GetDataType(0), 0, lCustomBetID);
    setSavedButtons(true);
    LoadControls();
}

void frmCustomBetMaint::LoadControls()
{
    Platform::Recordset &row = Row();
    // Without a current row the text boxes and the sport keep what they show, while the Active box
    // is still set, to checked.
    const bool current = row.IsOpen() && !row.IsEOF() && !row.IsBOF();
    for (int index : {Teams, Odds, Points, OUPoints}) {
        QLineEdit *box = txtData(index);
        // The try is inside the loop, so one unreadable column costs its own box and the others
        // are still filled.
        try {
            if (!current)
                break;
            const Platform::Field field = row.Field(ColumnOf(box));
            // The limit is set before the text, since QLineEdit cuts text to the limit in force. A
            // size of 0 or less leaves the box's limit unchanged.
            if (field.DefinedSize() > 0)
                box->setMaxLength(field.DefinedSize());
            box->setText(Variant::TrimmedText(field.Value()));
        } catch (const CorbaltError &) {
            // A value the box cannot take leaves it as it was.
        }
    }
    try {
        if (current) {
            QComboBox *sport = cboData(0);
            sport->setCurrentIndex(-1);
            // Keys are compared as numbers, so the text "3" finds the item whose data is 3. An
            // empty SportID becomes 0 and, unless a sport has that key, leaves the list without a
            // choice.
            const double key = Conv::Val(Variant::TrimmedText(row.Value(QStringLiteral("SportID"))));
            for (int i = 0; i < sport->count(); ++i) {
                if (sport->itemData(i).toDouble() == key)
                    sport->setCurrentIndex(i);
            }
        }
    } catch (const CorbaltError &) {
    }
    // Active is the stored Inactive turned over; an unreadable value counts as active.
    bool active = true;
    try {
        if (current)
            active = Conv::Val(Variant::TrimmedText(row.Value(QStringLiteral("Inactive")))) == 0;
    } catch (const CorbaltError &) {
    }
    chkData(0)->setChecked(active);
    // The key fields open for a record still being added. With no record at all they are locked.
    const CCustomBet *record = m_oCustomBet->Item(1);
    setKeyFieldsEnabled(record && record->State == Platform::kEditAdd);
    ShowStatusPrompt(QString());
}

// Gives null when the collection holds no record, so callers test the result before writing.
CField *frmCustomBetMaint::fieldOf(const QWidget *control)
{
    CCustomBet *record = m_oCustomBet->Item(1);
    return record ? record->Fields().Item(ColumnOf(control)) : nullptr;
}

void frmCustomBetMaint::txtData_Validate(int index)
{
    if (!usesText(index))
        return;
    const QLineEdit *box = txtData(index);
    CField *field = fieldOf(box);
    if (!field)
        return;
    // Teams is stored as a whole number and Points as a number, with a blank box counting as 0.
    // Odds and Over/Under points stay text in capitals: "even" becomes "EVEN", and blank
    // Over/Under points stay blank, which the note on the screen distinguishes from an amount.
    if (index == Teams)
        field->SetValue(Conv::CLng(Conv::Val(box->text())));
    else if (index == Points)
        field->SetValue(Conv::Val(box->text()));
    else
        field->SetValue(box->text().toUpper());
}

void frmCustomBetMaint::cboData_Validate(int index)
{
    if (index != 0 || !usesSport())
        return;
    const QComboBox *box = cboData(index);
    CField *field = fieldOf(box);
    // No sport chosen: the column keeps its value.
    if (field && box->currentIndex() >= 0)
        field->SetValue(Conv::CLng(box->currentData()));
}

void frmCustomBetMaint::chkData_Validate(int index)
{
    // The box says Active while the column says Inactive, so checked is written as 0 and unchecked
    // as 1, the reverse of what LoadControls does.
    if (CField *field = fieldOf(chkData(index)))
        field->SetValue(chkData(index)->isChecked() ? 0 : 1);
}

void frmCustomBetMaint::RecordInvalid()
{
    // The collection's own messages come first; the record's are used when it has none. SaveRecord
    // adds no message when Save returns false, so the reasons reach the user from here.
    QStringList problems = m_oCustomBet->Errors();
    if (problems.isEmpty()) {
        if (const CCustomBet *record = m_oCustomBet->Item(1))
            problems = record->Errors();
    }
    const QString text = QStringLiteral("The following issues need to be corrected:") + kCrLf + kCrLf +
                         ScreenKit::CollectionToBulletList(problems);
    ShowStatusPrompt(QString());
    if (m_problemWindow)
        m_problemWindow(QStringLiteral("Problem Saving ") + KindName(), text);
}

void frmCustomBetMaint::RecordSaveComplete()
{
    const CCustomBet *record = m_oCustomBet->Item(1);
    // A new record has its key by now. Keeping it lets a later undo read the record again instead
    // of finding nothing to undo.
    if (record)
        m_currentCustomBet = Conv::CLng(Conv::Val(record->Text(QStringLiteral("CustomBetID"))));
    if (m_onSaved)
        m_onSaved(m_kind, m_currentCustomBet);
    // The save stores the odds in their own form ("125" becomes "+125").
    if (m_kind == Teaser && record)
        txtData(Odds)->setText(record->Text(QStringLiteral("Odds")));
    // New is still enabled here if the record was stored before this save, so the notice appears
    // for a change and not for a first save. Moving setSavedButtons above this test would show it
    // for both.
    if (ToolButton(QStringLiteral("New"))->isEnabled())
        Prompts().Show(QStringLiteral("This change won't affect an existing wager result unless it's regenerated."),
                       MsgBox::Information, QApplication::applicationName());
    setSavedButtons(true);
    setKeyFieldsEnabled(false);
    ShowStatusPrompt(QString());
}

// Returns true when the collection accepted the record. A no to the question, a refusal and an
// error all give false, which closeEvent hands on to AskAboutChanges.
bool frmCustomBetMaint::SaveRecord()
{
    try {
        // New odds reprice the wagers already taken at their next grading: the clerk hears how
        // many, graded and paid, before anything is saved.
        const QString repriced = m_oCustomBet->RepricingNotice();
        // An empty notice means there is nothing to ask. No is the default button, so pressing
        // Enter at once saves nothing and leaves the edits in place.
        if (!repriced.isEmpty()
            && Prompts().Show(repriced + kCrLf + kCrLf + QStringLiteral("Save the change?"),
                              MsgBox::YesNo | MsgBox::Question | MsgBox::DefaultButton2,
                              QStringLiteral("Wagers Use This Custom Bet")) != MsgBox::Yes)
            return false;
        return m_oCustomBet->Save();
    } catch (const CorbaltError &e) {
        Prompts().Show(e.Description(), MsgBox::Exclamation, e.Source());
        return false;
    }
}

void frmCustomBetMaint::UndoChanges()
{
    // A stored record is read again by its key, which replaces the edits. If that read fails, the
    // method returns before the boxes are touched and the typed values stay. A new record has key
    // 0 and nothing to read back, so its entries stay too.
    if (m_currentCustomBet != 0) {
        try {
            m_oCustomBet->GetCustomBets(GetDataType(0), 0, m_currentCustomBet);
        } catch (const CorbaltError &e) {
            showMaintCritical(e);
            return;
        }
        LoadControls();
        setSavedButtons(true);
    } else {
        Prompts().Show(QStringLiteral("Nothing to undo."), MsgBox::Information, QStringLiteral("Nothing To Undo"));
    }
    ShowStatusPrompt(QString());
}

void frmCustomBetMaint::DeleteRecord()
{
    const QString lower = KindName().toLower();
    // Wagers keep their custom bet: one in use is refused, so the note says so.
    if (Prompts().Show(QStringLiteral("Are you sure you want to delete this custom %1?").arg(lower) + kCrLf + kCrLf +
                           QStringLiteral("Note: A custom %1 that wagers use cannot be deleted; make it inactive "
                                          "instead.")
                               .arg(lower),
                       MsgBox::YesNo | MsgBox::Exclamation, QStringLiteral("Warning")) != MsgBox::Yes)
        return;
    try {
        m_oCustomBet->Delete(m_currentCustomBet);
    } catch (const CorbaltError &e) {
        // A refusal is an expected answer and is shown with its own text and caption; other errors
        // go to the critical box. In both cases the window stays open.
        if (e.Number() == CCustomBets::kDeleteRefused)
            Prompts().Show(e.Description(), MsgBox::Exclamation, e.Source());
        else
            showMaintCritical(e);
        return;
    }
    close();
}

void frmCustomBetMaint::ToolbarClick(const QString &key)
{
    repaint();
    // The toolbar takes no focus: the field being typed in is written first, as leaving it would.
    if (QWidget *focus = focusWidget())
        Commit(focus);
    // Save and Undo are handled here and the other keys go to the base class. SaveRecord's result
    // can be dropped because its failures have already been shown.
    if (key == QLatin1String("Save")) {
        SaveRecord();
    } else if (key == QLatin1String("Undo")) {
        UndoChanges();
    } else {
        RecordScreen::ToolbarClick(key);
    }
}

// Gives the pattern for the next character, judged from the box's text as a whole and not from the
// cursor's position.
QString frmCustomBetMaint::keyMask(int index) const
{
    const QString text = txtData(index)->text();
    switch (index) {
    case Teams:
        return QStringLiteral("[0-9]");
    case Odds:
        // A parlay's odds are a fraction: the slash is allowed after a digit and just once, so "3"
        // may become "3/", and after that digits alone are taken.
        if (m_kind == Parlay)
            return !text.trimmed().isEmpty() && !text.contains(QLatin1Char('/')) ? QStringLiteral("[0-9/]")
                                                                                 : QStringLiteral("[0-9]");
        // Teaser odds take their form from the first character. "-" leads to digits, as in "-110";
        // "5" allows one slash, as in "5/2"; "E" allows the letters of EVEN.
        if (text.isEmpty())
            return QStringLiteral("[0-9Ee+-]");
        if (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-')) || text.contains(QLatin1Char('/')))
            return QStringLiteral("[0-9]");
        if (text.startsWith(QLatin1Char('E'), Qt::CaseInsensitive))
            return QStringLiteral("[EeVvNn]");
        return QStringLiteral("[0-9/]");
    case Points:
    case OUPoints:
        if (m_kind == RoundRobin)
            return QStringLiteral("[0-9]");
        // One decimal point at most: "6" may go on to "6.", and "6.5" takes digits alone.
        return text.contains(QLatin1Char('.')) ? QStringLiteral("[0-9]") : QStringLiteral("[0-9.]");
    default:
        return QString();
    }
}

// True means the key is to be dropped, false lets it through. Keys without a single character of
// text, such as the arrows, pass at once, and so do control characters below 32 such as Backspace.
bool frmCustomBetMaint::ScreenKey(QObject *watched, QKeyEvent *event)
{
    const QString typed = event->text();
    if (typed.size() != 1)
        return false;
    const QChar c = typed.at(0);
    for (int index : {Teams, Odds, Points, OUPoints}) {
        QLineEdit *box = txtData(index);
        if (watched != box)
            continue;
        if (c.unicode() < 32)
            return false;
        // Typing over the whole odds starts a new entry.
        if (index == Odds && !box->text().isEmpty() && box->selectedText() == box->text())
            box->clear();
        // keyMask reads the box again, so it must run after the clearing above: with a teaser's
        // "+125" wholly selected, an E is accepted because the box is empty by now. Characters
        // above 255 are dropped without asking ValChar.
        CCommon common;
        return c.unicode() > 255 || common.ValChar(c.unicode(), keyMask(index), true) == 0;
    }
    return false;
}

void frmCustomBetMaint::TextFocus(int index, bool in, Qt::FocusReason)
{
    // The note goes back to the teaser rule on every change of focus, so the Over/Under text set
    // further down lasts as long as its box has the focus.
    m_lblTeaser->setText(TeaserRule());
    if (!in) {
        ShowStatusPrompt(QString());
        return;
    }
    const QString lower = KindName().toLower();
    switch (index) {
    case Teams:
        ShowStatusPrompt(QStringLiteral("Enter the number of teams that make up the %1.").arg(lower));
        break;
    case Odds:
        ShowStatusPrompt(m_kind == Parlay ? QStringLiteral("Enter the odds. (e.g. 3/1, 5/2, 13/5 etc)")
                                          : QStringLiteral("Enter the odds. (e.g. 3/1, 5/2, -110, +125, EVEN, etc)"));
        break;
    case Points:
        ShowStatusPrompt(m_kind == RoundRobin ? QStringLiteral("Enter the number of teams to parlay.")
                                              : QStringLiteral("Enter the amount to adjust the Spread by."));
        break;
    case OUPoints:
        if (m_kind == RoundRobin) {
            ShowStatusPrompt(QString());
        } else {
            ShowStatusPrompt(QStringLiteral("Enter the amount to adjust the Over/Under by."));
            m_lblTeaser->setText(QStringLiteral("Enter the amount to adjust the Over/Under by. If left blank, the "
                                                "Over/Under will be adjusted by the amount entered for the Spread."));
        }
        break;
    default:
        break;
    }
}

bool frmCustomBetMaint::event(QEvent *event)
{
    // Activated again (the about box or the message window closed): the same layout.
    if (event->type() == QEvent::WindowActivate) {
        // The general prompt is set first and then replaced if a text box has the focus. The
        // pointer test below is needed because the sport list and the Active box are numbered too,
        // so an index alone does not mean a text box.
        SetupForm();
        ShowStatusPrompt(QString());
        // The field the focus is in keeps its own prompt.
        if (const int index = IndexOf(focusWidget()); index >= 0 && txtData(index) == focusWidget())
            TextFocus(index, true, Qt::ActiveWindowFocusReason);
    }
    return RecordScreen::event(event);
}

bool frmCustomBetMaint::eventFilter(QObject *watched, QEvent *event)
{
    // The sport list has a prompt of its own while it has the focus; its own drop-down list taking
    // the focus for a moment is no leaving.
    if (watched == cboData(0) && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool in = event->type() == QEvent::FocusIn;
        if (in || static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            ShowStatusPrompt(in ? QStringLiteral("Select the sport.") : QString());
    }
    return RecordScreen::eventFilter(watched, event);
}

void frmCustomBetMaint::showEvent(QShowEvent *event)
{
    // The layout is settled before the base class handles the show. The general prompt then
    // overwrites the one AddCustomBet may have set, so the Teams prompt is given again when that
    // box has the focus.
    SetupForm();
    RecordScreen::showEvent(event);
    ShowStatusPrompt(QString());
    if (focusWidget() == txtData(Teams))
        TextFocus(Teams, true, Qt::OtherFocusReason);
}

void frmCustomBetMaint::closeEvent(QCloseEvent *event)
{
    // Every shown value reaches the record first, so a value still being typed is asked about.
    ValidateAllControls();
    // Relies on the values written just above: DataChanged looks at the record, not at the boxes.
    // If closing is not allowed the event is ignored, and the window stays open with its entries.
    if (!ScreenKit::MayClose(ScreenKit::AskAboutChanges([this] { return m_oCustomBet->DataChanged(); },
                                                        kChangedQuestion, [this] { return SaveRecord(); }))) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace Corbalt::CustomBets
