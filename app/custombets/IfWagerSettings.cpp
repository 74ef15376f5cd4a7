/*
 * Builds the If Wager tab and keeps the If Action and If Win records carrying one set of values.
 * The constructor makes the widgets and ties them to the collection's save signals.
 * SetIfWagerTabTexts then writes the explanation, reads the If Action record and calls
 * LoadIfWagerControls, which reads the If Win one, adds what is lacking and fills the boxes.
 * Leaving a box writes to item 1, while item 2 gets its values from the boxes just before a save.
 * The records are reached by position, so their order in the collection matters.
 */
#include "app/custombets/IfWagerSettings.h"

#include "app/custombets/frmCustomBets.h"
#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/ScopedGuards.h"
#include "business/accounts/CCustomBets.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/PromptService.h"
#include "common/widgets/Twips.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace Corbalt::CustomBets {

namespace {

const QString kTeams = QStringLiteral("Teams");
const QString kWagerAmts = QStringLiteral("WagerAmts");

// Whether the record came from the database (a new one has a temporary negative key).
bool isStored(const CCustomBet *bet)
{
    return bet && Conv::Val(bet->Text(QStringLiteral("CustomBetID"))) > 0;
}

// Shows a zero team count as an empty box: "0" gives blank, "4" stays "4".
QString shownTeams(const CCustomBet *bet)
{
    const QString teams = Conv::Trim(bet->Text(kTeams));
    return Conv::Val(teams) == 0 ? QString() : teams;
}

} // namespace

// The screen is the QObject parent and deletes this object with itself. The page must already have
// a QVBoxLayout, and ifWagerBets, held by reference, has to outlive the tab.
IfWagerSettings::IfWagerSettings(frmCustomBets &screen, CCustomBets &ifWagerBets)
    : QObject(&screen)
    , m_screen(screen)
    , m_oIfWagerCustomBet(ifWagerBets)
    , m_problemWindow(DefaultProblemWindow())
{
    QWidget *page = screen.TabPage(frmCustomBets::IfWagerTab);
    auto *outer = qobject_cast<QVBoxLayout *>(page->layout());
    auto *form = new QGridLayout;
    outer->addLayout(form);
    const char *captions[] = {"Max Teams:", "Valid Wager Amts:"};
    const int widths[] = {1215, 3975};
    for (int i = 0; i < 2; ++i) {
        auto *box = new QLineEdit(page);
        box->setObjectName(QStringLiteral("txtIfData_%1").arg(i));
        box->installEventFilter(this);
        if (i == 0) {
            box->setFixedWidth(Widgets::TwipsToPixelsX(widths[i], page));
            new KeyFilter(box, KeyFilter::DigitCharacters);
        } else {
            box->setMinimumWidth(Widgets::TwipsToPixelsX(widths[i], page));
            // A first limit; LoadIfWagerControls puts the field's own length in its place when
            // that is above zero.
            box->setMaxLength(100);
            new KeyFilter(box, KeyFilter::AmountCharacters);
        }
        // Qt emits editingFinished on Enter as well as on leaving the box, so the validation must
        // bear being run repeatedly.
        connect(box, &QLineEdit::editingFinished, this, [this, i] { txtIfData_Validate(i); });
        m_txtIfData[size_t(i)] = box;
        auto *caption = new QLabel(QString::fromLatin1(captions[i]), page);
        caption->setBuddy(box);
        form->addWidget(caption, i, 0);
        form->addWidget(box, i, 1, Qt::AlignLeft);
    }
    m_cmdIfSave = new QPushButton(QStringLiteral("&Save"), page);
    m_cmdIfSave->setObjectName(QStringLiteral("cmdIfSave"));
    m_cmdIfSave->setToolTip(QStringLiteral("Save If Wager (Ctrl+S)"));
    form->addWidget(m_cmdIfSave, 0, 2, Qt::AlignRight | Qt::AlignTop);
    m_lblIfMessage2 = HintLabel(QStringLiteral("lblIfMessage2"), page);
    m_lblIfMessage2->setVisible(false);
    m_lblIfMessage2->setMinimumHeight(Widgets::TwipsToPixelsY(1035, page));
    form->addWidget(m_lblIfMessage2, 2, 1, 1, 2);
    form->setColumnStretch(1, 1);
    outer->addStretch();

    auto *shpHelp = new QFrame(page);
    shpHelp->setObjectName(QStringLiteral("shpHelp"));
    shpHelp->setStyleSheet(QStringLiteral("QFrame#shpHelp { background-color: rgb(255, 255, 192); }"));
    auto *helpLayout = new QVBoxLayout(shpHelp);
    m_lblIfMessage1 = HintLabel(QStringLiteral("lblIfMessage1"), shpHelp);
    m_lblIfMessage1->setVisible(false);
    helpLayout->addWidget(m_lblIfMessage1);
    shpHelp->setMinimumHeight(Widgets::TwipsToPixelsY(2475, page));
    outer->addWidget(shpHelp);

    connect(m_cmdIfSave, &QPushButton::clicked, this, &IfWagerSettings::cmdIfSave_Click);
    connect(&m_oIfWagerCustomBet, &CCustomBets::BeforeRecordSave, this, [this](short &) { BeforeRecordSave(); });
    connect(&m_oIfWagerCustomBet, &CCustomBets::RecordSaveComplete, this, [this] { m_screen.ShowStatusPrompt(QString()); });
    connect(&m_oIfWagerCustomBet, &CCustomBets::RecordInvalid, this, &IfWagerSettings::RecordInvalid);
    // The screen gets the same steps that leaving a box runs, so it can bring item 1 up to date
    // without a focus change.
    screen.AddFieldValidation([this] { txtIfData_Validate(0); });
    screen.AddFieldValidation([this] { txtIfData_Validate(1); });
    screen.SetTabSave(frmCustomBets::IfWagerTab, [this] { cmdIfSave_Click(); });
}

bool IfWagerSettings::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // Focus entering the amounts box is the one case that shows the hint; the other three hide
        // it and clear the prompt.
        const bool amountsIn = watched == m_txtIfData[1] && event->type() == QEvent::FocusIn;
        if (watched == m_txtIfData[0] || watched == m_txtIfData[1]) {
            m_lblIfMessage2->setVisible(amountsIn);
            m_screen.ShowStatusPrompt(amountsIn ? kWagerAmountsPrompt : QString());
        }
    }
    return QObject::eventFilter(watched, event);
}

// Call SetProductName first, as the name is read here while the text is put together.
void IfWagerSettings::SetIfWagerTabTexts()
{
    m_lblIfMessage1->setVisible(true);
    const QString crlf = ScreenKit::kCrLf;
    m_lblIfMessage1->setText(
        m_productName + QStringLiteral(" allows for two types of If Wagers: ") + crlf + crlf +
        QStringLiteral("1) If Win Wager - In an If Win Wager, the first wager must WIN in order for the next wager to "
                       "have action. ") +
        crlf + crlf +
        QStringLiteral("2) If Action Wager - In an If Action Wager each wager must WIN or PUSH (tie) in order for the "
                       "next wager to have action. While the Push will result in neither a win nor a loss for that "
                       "particular game, the software will continue on to the next wager in your bet whereas in an If "
                       "Win Wager the software would have stopped the bet at the Push."));
    m_lblIfMessage2->setText(kWagerAmountsHint);
    // The texts are set before the read, so the explanation is shown even when the read throws.
    // The If Action record is asked for first because it must become item 1.
    try {
        m_oIfWagerCustomBet.GetCustomBets(IfActionWager, 0, 0);
        LoadIfWagerControls();
    } catch (const CorbaltError &) {
        // The tab stays as far as it got.
    }
}

void IfWagerSettings::LoadIfWagerControls()
{
    try {
        // An empty collection means that no If Action record was found; adding one before the If
        // Win step keeps it in place 1.
        if (m_oIfWagerCustomBet.Count() == 0)
            m_oIfWagerCustomBet.AddNew(IfActionWager);
        if (!m_oIfWagerCustomBet.GetCustomBets(IfWinWager, 0, 0))
            m_oIfWagerCustomBet.AddNew(IfWinWager);
        CCustomBet *action = m_oIfWagerCustomBet.Item(1);
        CCustomBet *win = m_oIfWagerCustomBet.Item(2);
        // The pair carries one set of values: the added one takes the stored one's.
        const CCustomBet *stored = isStored(action) ? action : isStored(win) ? win : nullptr;
        // Copies from a stored record to an added one. With an If Action key of 12, Teams 4 and
        // amounts "5,10", and an If Win key of -1, the If Win record gets 4 and "5,10". Two stored
        // records are left as they are, and two new ones have nothing to copy.
        for (CCustomBet *bet : {action, win}) {
            if (stored && bet && bet != stored && !isStored(bet)) {
                bet->Fields().Item(kTeams)->SetValue(Conv::Val(stored->Text(kTeams)));
                bet->Fields().Item(kWagerAmts)->SetValue(Conv::Trim(stored->Text(kWagerAmts)));
            }
        }
        // When both are stored, the If Action values are shown. setText does not emit
        // editingFinished, so filling the boxes writes nothing back.
        m_txtIfData[0]->setText(stored ? shownTeams(stored) : QString());
        m_txtIfData[1]->setText(stored ? Conv::Trim(stored->Text(kWagerAmts)) : QString());
        if (action) {
            if (const CField *field = action->Fields().Item(kWagerAmts); field && field->Length() > 0)
                m_txtIfData[1]->setMaxLength(field->Length());
        }
    } catch (const CorbaltError &) {
    }
    // Outside the try, so the focus goes to the first box after a failed load too.
    m_txtIfData[0]->setFocus(Qt::OtherFocusReason);
    m_screen.ShowStatusPrompt(QString());
}

// Puts a box's text into item 1 alone; BeforeRecordSave sees to item 2.
void IfWagerSettings::txtIfData_Validate(int index)
{
    if (m_oIfWagerCustomBet.Count() == 0)
        return;
    try {
        CCustomBet *action = m_oIfWagerCustomBet.Item(1);
        if (!action)
            return;
        if (index == 0)
            action->Fields().Item(kTeams)->SetValue(int(Conv::Val(m_txtIfData[0]->text())));
        else
            action->Fields().Item(kWagerAmts)->SetValue(WagerAmountsText(m_txtIfData[1]->text()));
    } catch (const CorbaltError &e) {
        Prompts().Show(e.Description(), MsgBox::Exclamation, e.Source());
    }
}

void IfWagerSettings::BeforeRecordSave()
{
    // Takes the values from the boxes, not from item 1. Setting them again does no harm if the
    // signal comes more than once.
    CCustomBet *win = m_oIfWagerCustomBet.Item(2);
    if (!win)
        return;
    win->Fields().Item(kTeams)->SetValue(int(Conv::Val(m_txtIfData[0]->text())));
    win->Fields().Item(kWagerAmts)->SetValue(WagerAmountsText(m_txtIfData[1]->text()));
}

void IfWagerSettings::RecordInvalid()
{
    m_screen.ShowStatusPrompt(QString());
    if (m_problemWindow)
        m_problemWindow(QStringLiteral("Problem Saving ") +
                            m_screen.tabCustomBet()->tabText(m_screen.tabCustomBet()->currentIndex()),
                        ProblemText(m_oIfWagerCustomBet));
}

void IfWagerSettings::cmdIfSave_Click()
{
    // Invalid records are reported through the RecordInvalid signal, thrown errors here. The busy
    // cursor belongs to the try block, so it is destroyed before the message is shown.
    try {
        ScreenKit::BusyCursor busy;
        m_oIfWagerCustomBet.Save();
    } catch (const CorbaltError &e) {
        Prompts().Show(e.Description(), MsgBox::Exclamation, e.Source());
    }
}

} // namespace Corbalt::CustomBets
