/*
 * Edits one sport in a form: its name, active flag, line limit, and the price and maximum of
 * bought points. The constructor builds the boxes, ties each to a column of the sport's row and
 * links the record's add and delete events to the browser window that opened the form. AddSport or
 * GetSport then brings in the row, txtData_Validate moves a box's text into it, and ScreenKey
 * refuses keys that do not fit a number box. The browser may be absent or already gone, so it is
 * checked before each use.
 */
#include "app/reference/frmSportMaint.h"

#include "app/reference/MaintenanceHelpers.h"
#include "app/reference/frmSportsTeams.h"
#include "common/Conversion.h"
#include "common/Variant.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Corbalt::Reference {

namespace {

// The delete note repeats the sentence that frmSportsTeams::DeleteSport builds for its own
// question; a change of wording has to be made in both places.
EditorRules sportRules()
{
    EditorRules rules;
    rules.noun = QStringLiteral("sport");
    rules.kind = QStringLiteral("Sport");
    rules.deleteNote = QStringLiteral("Note: This will also delete all wagers, teams & seasons for this sport.");
    rules.helpContext = frmSportMaint::kHelpContext;
    rules.minimumHeightTwips = frmSportMaint::kMinimumHeightTwips;
    rules.busyWhileDeleting = true;
    return rules;
}

} // namespace

frmSportMaint::frmSportMaint(const Platform::Connection &connection, frmSportsTeams *browser, QWidget *parent)
    : MaintenanceEditor(sportRules(), parent)
    , m_sport(std::make_unique<CSport>())
    , m_browser(browser)
{
    setObjectName(QStringLiteral("frmSportMaint"));
    setWindowTitle(QStringLiteral("Sport Maintenance"));
    m_sport->SetActiveConnection(connection);
    // Qt runs the slots of a signal in the order they were connected, so whatever the base
    // connects here comes before the two browser handlers below.
    ConnectRecordEvents();
    connect(m_sport.get(), &CSport::RecordAddComplete, this, [this] {
        if (m_browser)
            m_browser->LoadTeamsGrid(RecordKey());
    });
    // While this editor is open the browser holds bDisableGridUpdate on, which makes
    // LoadSportsGrid skip the teams. After a delete the teams on show belong to a sport that is
    // gone, so the flag is cleared first and the reload also reads the teams of the sport it lands
    // on.
    connect(m_sport.get(), &CSport::RecordDeleteComplete, this, [this] {
        if (!m_browser)
            return;
        m_browser->bDisableGridUpdate = false;
        m_browser->LoadSportsGrid();
    });

    auto *layout = new QVBoxLayout(m_body);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Sport:"), m_body));
    QLineEdit *name = AddText(Name, QStringLiteral("Sport"), m_body);
    nameRow->addWidget(name, 1);
    QCheckBox *active = AddCheck(0, QStringLiteral("Active"), QStringLiteral("Active"), m_body);
    nameRow->addWidget(active);
    layout->addLayout(nameRow);

    auto *limits = new QGroupBox(QStringLiteral("Inactivate Limits"), m_body);
    limits->setObjectName(QStringLiteral("fraInactivateLimits"));
    auto *limitsLayout = new QVBoxLayout(limits);
    auto *note = new QLabel(QStringLiteral("Here you can indicate if a game should be automatically inactivated when the "
                                           "line exceeds a certain amt. For example, if you set the Line limit to 28, then "
                                           "a game will be inactivated when the spread is 28.5 pts or more."),
                            limits);
    note->setObjectName(QStringLiteral("Label5"));
    note->setWordWrap(true);
    note->setFrameShape(QFrame::Box);
    note->setMargin(4);
    note->setStyleSheet(QStringLiteral("QLabel { color: rgb(0, 0, 255); background-color: rgb(255, 255, 225); }"));
    limitsLayout->addWidget(note);
    auto *lineRow = new QHBoxLayout;
    lineRow->addWidget(new QLabel(QStringLiteral("Line:"), limits));
    QLineEdit *line = AddText(LineLimit, QStringLiteral("LineInactivateAmt"), limits);
    lineRow->addWidget(line);
    lineRow->addStretch();
    limitsLayout->addLayout(lineRow);
    layout->addWidget(limits);

    auto *buy = new QGroupBox(QStringLiteral("Buy Points Information"), m_body);
    buy->setObjectName(QStringLiteral("fraBuyPoints"));
    auto *buyLayout = new QHBoxLayout(buy);
    buyLayout->addWidget(new QLabel(QStringLiteral("Price Per 1/2 Point:"), buy));
    QLineEdit *price = AddText(Price, QStringLiteral("BuyPointsPrice"), buy);
    buyLayout->addWidget(price);
    buyLayout->addSpacing(12);
    buyLayout->addWidget(new QLabel(QStringLiteral("Max Buy Points:"), buy));
    QLineEdit *most = AddText(MaxPoints, QStringLiteral("MaxBuyPoints"), buy);
    buyLayout->addWidget(most);
    buyLayout->addStretch();
    layout->addWidget(buy);
    layout->addStretch();

    for (QLineEdit *box : {line, price, most})
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("-00000.0")) + 16);
    // Name, line limit, price, most points, Active.
    setTabOrder(name, line);
    setTabOrder(line, price);
    setTabOrder(price, most);
    setTabOrder(most, active);

    RefreshPrompt();
    WatchKeys();
    SetDesignSize(QSize(6000, kMinimumHeightTwips));
}

frmSportMaint::~frmSportMaint() = default;

void frmSportMaint::AddSport()
{
    AddRecord();
    txtData(Name)->setFocus();
}

void frmSportMaint::GetSport(qint32 lSportID)
{
    GetRecord(lSportID);
}

// Name, price and a filled line limit take the base's path. A maximum points entry, blank or not,
// and a blank line limit are written here, because blank has to become Null: 7.5 is stored as 7.5,
// an empty box as Null.
void frmSportMaint::txtData_Validate(int index)
{
    const QString text = txtData(index) ? txtData(index)->text() : QString();
    // A blank line limit is no limit: the numeric column takes Null, where the blank text itself
    // would be refused on every save of a sport without one.
    if (index == Name || index == Price || (index == LineLimit && !text.trimmed().isEmpty())) {
        MaintenanceEditor::txtData_Validate(index);
        return;
    }
    try {
        const Platform::Recordset &row = Row();
        if (!row.IsOpen() || row.IsEOF() || row.IsBOF())
            return;
        if (index == LineLimit)
            Row().SetValue(QStringLiteral("LineInactivateAmt"), Variant::Null());
        else if (index == MaxPoints)
            // Blank is no limit (Null); anything else is the number it starts with.
            Row().SetValue(QStringLiteral("MaxBuyPoints"),
                           text.trimmed().isEmpty() ? Variant::Null() : QVariant(Conv::Val(text)));
    } catch (const CorbaltError &e) {
        WriteFailed(e);
    }
}

void frmSportMaint::RefreshBrowserAfterSave()
{
    if (!m_browser)
        return;
    // The browser's teams stay while its editor is open; the editor loads them for the sport.
    m_browser->LoadSportsGrid();
    // The reload leaves the first row current, so the saved sport is looked up and selected again.
    // ShowSport does this with the row handler silenced, which is why the teams need the separate
    // call that follows.
    m_browser->ShowSport(RecordKey());
    m_browser->LoadTeamsGrid(RecordKey());
}

void frmSportMaint::EnableFields()
{
    const bool editable = RowEditable();
    // The name of a fixed sport stays; the line limit is kept for fixed sports only.
    PaintBox(txtData(Name), editable);
    PaintBox(txtData(LineLimit), !editable);
}

void frmSportMaint::SetToolbarState()
{
    EnableButton(QStringLiteral("Save"), true);
    EnableButton(QStringLiteral("Undo"), true);
    // New is off while a sport is being added, so an unsaved sport cannot be deleted, and neither
    // can a fixed one.
    EnableButton(QStringLiteral("Delete"), ButtonEnabled(QStringLiteral("New")) && RowEditable());
}

QString frmSportMaint::DefaultPrompt() const
{
    // The buttons tell the state: Save off means read only, Save and New both on means an existing
    // sport, Save on with New off means one being added.
    if (!ButtonEnabled(QStringLiteral("Save")))
        return QStringLiteral("Changes are not permitted.");
    if (ButtonEnabled(QStringLiteral("New")))
        return QStringLiteral("Update sport information.");
    return QStringLiteral("Add new sport information.");
}

void frmSportMaint::TextFocus(int index, bool in, Qt::FocusReason)
{
    // Stays empty when focus leaves, and for the name when Save is off; RefreshPrompt then gets no
    // text from the box.
    QString prompt;
    if (in) {
        switch (index) {
        case Name:
            if (ButtonEnabled(QStringLiteral("Save")))
                prompt = QStringLiteral("Enter the name of the sport.");
            break;
        case Price:
            prompt = QStringLiteral("Enter the price per 1/2 point (e.g. -110, -120, etc)");
            break;
        case MaxPoints:
            prompt = QStringLiteral("Enter the maximum points that can be bought.");
            break;
        case LineLimit:
            prompt = QStringLiteral("Enter line to force game inactivation.");
            break;
        default:
            break;
        }
    }
    RefreshPrompt(prompt);
}

// The pattern depends on what the box already holds. With -11 in the price box a second sign is
// refused and a digit passes; with 7 in the points box a point passes, with 7.5 it does not.
bool frmSportMaint::refusedKey(QLineEdit *box, int index, const QString &typed)
{
    // Typing over a whole selection replaces it, Backspace included, so a sign or a point can be
    // typed again.
    if (!box->text().isEmpty() && box->selectionLength() == box->text().size())
        box->clear();
    // Backspace ends here: it is never refused, and a fully selected text has already been
    // cleared.
    if (typed.at(0).unicode() < 32)
        return false;
    const QString text = box->text();
    QString pattern;
    if (index == Price)
        pattern = text.contains(QLatin1Char('+')) || text.contains(QLatin1Char('-')) ? QStringLiteral("[0-9]")
                                                                                      : QStringLiteral("[0-9+-]");
    else if (index == MaxPoints || index == LineLimit)
        pattern = text.contains(QLatin1Char('.')) ? QStringLiteral("[0-9]") : QStringLiteral("[0-9.]");
    else
        return false;
    const ushort code = typed.at(0).unicode();
    // Codes above 255 are refused before ValChar is asked; from ValChar a 0 counts as a refusal.
    return code > 255 || m_common.ValChar(code, pattern, true) == 0;
}

// Only the four text boxes are checked; a key for anything else, such as the Active box, gives
// false. The answer of refusedKey is handed straight back, true meaning refused.
bool frmSportMaint::ScreenKey(QObject *watched, QKeyEvent *event)
{
    for (const int index : {Name, Price, MaxPoints, LineLimit}) {
        QLineEdit *box = txtData(index);
        if (watched != box)
            continue;
        const QString typed = event->text();
        // Keys without a character (arrows, Shift) and the Ctrl shortcuts of editing pass.
        if (typed.size() != 1 ||
            (typed.at(0).unicode() < 32 && event->key() != Qt::Key_Backspace))
            return false;
        return refusedKey(box, index, typed);
    }
    return false;
}

} // namespace Corbalt::Reference
