/*
 * Builds the Reverse tab and moves its values between the widgets, the two reverse custom bet
 * records and the payout rows. SetReverseTabTexts fills the two lists and reads the records and
 * the odds; LoadReverseControls then selects the list rows, completes the two- and three-team pair
 * and fills the payout boxes. The wager amounts go into the records when their box is left, the
 * selected sports and styles just before a save. Payouts take a path of their own: PayoutValidate
 * writes a changed box to its row and saves the odds at once, with m_written telling what has
 * changed.
 */
#include "app/custombets/ReverseSettings.h"

#include "app/custombets/frmCustomBets.h"
#include "app/screenkit/ListWidgetBox.h"
#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/ScopedGuards.h"
#include "app/screenkit/WindowSize.h"
#include "business/accounts/CCustomBets.h"
#include "business/accounts/CReverse.h"
#include "business/datacore/CCorbalt.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "common/widgets/Twips.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace Corbalt::CustomBets {

namespace {

const QString kCategory = QStringLiteral("Category");
const QString kSubCategory = QStringLiteral("SubCategory");
const QString kSetupValue = QStringLiteral("SetupValue");
const QString kTake = QStringLiteral("Take");
const QString kPay = QStringLiteral("Pay");

// The rows the sports and bet styles lists show whole: every one up to a screenful's share.
const struct
{
    int least, most;
} kListRows[] = {{5, 10}, {3, 6}};

// What a payout box stores: the number its text reads as, blanks dropped, as entry and grading
// read it.
QString payoutValue(const QString &text)
{
    // Gives each number one spelling: "1.50" becomes "1.5" and "0.00" becomes "0". PayoutValidate
    // compares with "0" as text and depends on this.
    const double number = Conv::Val(text);
    return number == 0 ? QStringLiteral("0") : QString::number(number, 'g', 15);
}

// Sets every row both ways, so a row that is not named loses an earlier selection. The match is
// exact and case-sensitive, and a name without a row is passed over.
void selectNamed(QListWidget *list, const QStringList &names)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setSelected(names.contains(list->item(i)->text()));
}

QStringList selectedNames(const QListWidget *list)
{
    // The names come in the order of the rows, not in the order they were selected.
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            names << list->item(i)->text();
    return names;
}

} // namespace

// A code is the number of teams, a dash, then wins, pushes and losses, which add up to the teams:
// "3-210" is two wins, one push and no loss. The codes are also the Category values that payout
// rows are matched by, so a changed code would no longer find its rows.
const QStringList &ReverseSettings::OutcomeCodes()
{
    static const QStringList codes = {"2-200", "2-110", "2-020", "2-101", "2-011", "2-002", "3-300", "3-210",
                                      "3-120", "3-201", "3-030", "3-111", "3-021", "3-102", "3-012", "3-003"};
    return codes;
}

// The collection and the odds object are held by reference and must outlive this tab, which the
// screen owns as its QObject parent. The page must already have a QVBoxLayout.
ReverseSettings::ReverseSettings(frmCustomBets &screen, CCustomBets &reverseBets, CReverse &reverse)
    : QObject(&screen)
    , m_screen(screen)
    , m_oARCustomBet(reverseBets)
    , m_oReverse(reverse)
    , m_problemWindow(DefaultProblemWindow())
{
    QWidget *page = screen.TabPage(frmCustomBets::ReverseTab);
    auto *outer = qobject_cast<QVBoxLayout *>(page->layout());
    auto *form = new QGridLayout;
    outer->addLayout(form);

    const auto label = [page](const QString &text) {
        auto *caption = new QLabel(text, page);
        caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return caption;
    };
    m_txtRevData = new QLineEdit(page);
    m_txtRevData->setObjectName(QStringLiteral("txtRevData_2"));
    m_txtRevData->setMinimumWidth(Widgets::TwipsToPixelsX(3984, page));
    m_txtRevData->installEventFilter(this);
    new KeyFilter(m_txtRevData, KeyFilter::AmountCharacters);
    form->addWidget(label(QStringLiteral("Valid Wager Amts:")), 0, 0);
    form->addWidget(m_txtRevData, 0, 1);

    const char *captions[] = {"Sports:", "Bet Styles:"};
    for (int i = 0; i < 2; ++i) {
        m_lstRevData[size_t(i)] = new QListWidget(page);
        m_lstRevData[size_t(i)]->setObjectName(QStringLiteral("lstRevData_%1").arg(i));
        m_lstRevData[size_t(i)]->setSelectionMode(QAbstractItemView::MultiSelection);
        // The lists are still empty here; SetReverseTabTexts fits them again once their rows are
        // known.
        ScreenKit::FitHeightToRows(*m_lstRevData[size_t(i)], kListRows[i].least, kListRows[i].most);
        form->addWidget(label(QString::fromLatin1(captions[i])), 1 + i, 0);
        form->addWidget(m_lstRevData[size_t(i)], 1 + i, 1);
    }

    m_tabReverseTeams = new QTabWidget(page);
    m_tabReverseTeams->setObjectName(QStringLiteral("tabReverseTeams"));
    for (int teams = 2; teams <= 3; ++teams) {
        auto *teamsPage = new QWidget(m_tabReverseTeams);
        buildPayoutTable(teamsPage, teams);
        m_tabReverseTeams->addTab(teamsPage, QStringLiteral("%1 Team Reverse").arg(teams));
    }
    form->addWidget(label(QStringLiteral("Odds:")), 3, 0);
    form->addWidget(m_tabReverseTeams, 3, 1);
    // Made last, so Tab reaches it after the table.
    m_cmdSave = new QPushButton(QStringLiteral("&Save"), page);
    m_cmdSave->setObjectName(QStringLiteral("cmdSave"));
    m_cmdSave->setToolTip(QStringLiteral("Save Action Reverse (Ctrl+S)"));
    form->addWidget(m_cmdSave, 0, 2, Qt::AlignRight | Qt::AlignTop);
    form->setColumnStretch(1, 1);

    // The amounts' hint beside the odds, in room kept while it is hidden: the window neither grows
    // nor moves its boxes when the amounts box takes the focus.
    m_lblMessage = HintLabel(QStringLiteral("lblMessage"), page);
    // By default Qt gives a hidden widget no room in a layout, so the size policy has to ask for
    // it.
    QSizePolicy keep = m_lblMessage->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_lblMessage->setSizePolicy(keep);
    m_lblMessage->setText(kWagerAmountsHint);
    m_lblMessage->setFixedWidth(Widgets::TwipsToPixelsX(3000, page));
    m_lblMessage->setVisible(false);
    form->addWidget(m_lblMessage, 3, 2, Qt::AlignTop);
    outer->addStretch();

    connect(m_txtRevData, &QLineEdit::editingFinished, this, &ReverseSettings::txtRevData_Validate);
    connect(m_cmdSave, &QPushButton::clicked, this, &ReverseSettings::cmdSave_Click);
    connect(&m_oARCustomBet, &CCustomBets::BeforeRecordSave, this, [this](short &) { BeforeRecordSave(); });
    connect(&m_oARCustomBet, &CCustomBets::RecordSaveComplete, this, &ReverseSettings::RecordSaveComplete);
    connect(&m_oARCustomBet, &CCustomBets::RecordInvalid, this, &ReverseSettings::RecordInvalid);

    screen.AddFieldValidation([this] { txtRevData_Validate(); });
    // Two steps for each code, one per box. Running them all is cheap, because PayoutValidate
    // returns at once for a box whose text has not changed.
    for (const QString &code : OutcomeCodes()) {
        screen.AddFieldValidation([this, code] { PayoutValidate(code, true); });
        screen.AddFieldValidation([this, code] { PayoutValidate(code, false); });
    }
    screen.SetTabSave(frmCustomBets::ReverseTab, [this] { cmdSave_Click(); });
}

// Lays out one page of the odds table: two heading rows, then a row for each outcome code with
// that number of teams, in the order of OutcomeCodes. The boxes are entered in m_boxes, through
// which loading and validation reach them later.
void ReverseSettings::buildPayoutTable(QWidget *page, int teams)
{
    auto *grid = new QGridLayout(page);
    const auto heading = [page](const QString &text) {
        auto *caption = new QLabel(text, page);
        caption->setAlignment(Qt::AlignCenter);
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        return caption;
    };
    grid->addWidget(heading(QStringLiteral("Number Of")), 0, 0, 1, 3);
    grid->addWidget(heading(QStringLiteral("Payout")), 0, 3, 1, 2);
    const QStringList heads = {"Win", "Push", "Loss", "Take", "Pay"};
    for (int c = 0; c < heads.size(); ++c)
        grid->addWidget(heading(heads[c]), 1, c);
    const QString word = teams == 2 ? QStringLiteral("Two") : QStringLiteral("Three");
    int row = 2;
    for (const QString &code : OutcomeCodes()) {
        if (code.at(0).digitValue() != teams)
            continue;
        // Rows 0 and 1 hold the headings, so the outcomes are numbered from 1. "2-110", the second
        // two-team code, lands in row 3 with place 2, and its push label is lblTwoTeamPush_2.
        const int place = row - 1;
        const char *kinds[] = {"Win", "Push", "Loss"};
        for (int d = 0; d < 3; ++d) {
            auto *digit = new QLabel(code.mid(2 + d, 1), page);
            digit->setObjectName(QStringLiteral("lbl%1Team%2_%3").arg(word, QLatin1String(kinds[d])).arg(place));
            digit->setAlignment(Qt::AlignCenter);
            grid->addWidget(digit, row, d);
        }
        // remove changes the string in place, so it works on a copy; "2-110" gives 2110 and the
        // box name txtRevTwoTeamTake_2110.
        const QString index = QString(code).remove(QLatin1Char('-'));
        PayoutBoxes boxes;
        boxes.take = new QLineEdit(page);
        boxes.take->setObjectName(QStringLiteral("txtRev%1TeamTake_%2").arg(word, index));
        boxes.pay = new QLineEdit(page);
        boxes.pay->setObjectName(QStringLiteral("txtRev%1TeamPay_%2").arg(word, index));
        for (QLineEdit *box : {boxes.take, boxes.pay}) {
            box->setMaximumWidth(Widgets::TwipsToPixelsX(1000, page));
            box->setAlignment(Qt::AlignRight);
            // The two-team Pay boxes filter keys like the others.
            new KeyFilter(box, KeyFilter::PayoutCharacters);
        }
        // The code is captured by value, and the box is looked up by it when the signal comes; the
        // local boxes variable is gone by then.
        connect(boxes.take, &QLineEdit::editingFinished, this, [this, code] { PayoutValidate(code, true); });
        connect(boxes.pay, &QLineEdit::editingFinished, this, [this, code] { PayoutValidate(code, false); });
        grid->addWidget(boxes.take, row, 3);
        grid->addWidget(boxes.pay, row, 4);
        m_boxes.insert(code, boxes);
        ++row;
    }
    // The empty row below the last outcome takes the spare height, which keeps the shorter
    // two-team table together at the top.
    grid->setRowStretch(row, 1);
}

bool ReverseSettings::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_txtRevData && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool in = event->type() == QEvent::FocusIn;
        m_lblMessage->setVisible(in);
        m_screen.ShowStatusPrompt(in ? kWagerAmountsPrompt : QString());
    }
    return QObject::eventFilter(watched, event);
}

// The order matters: the lists need their rows before LoadReverseControls can select any, and both
// the records and the odds must be read before it shows them. An error skips the steps that are
// left.
void ReverseSettings::SetReverseTabTexts()
{
    m_tabReverseTeams->setCurrentIndex(0);
    try {
        m_lblMessage->setText(kWagerAmountsHint);
        CCorbalt corbalt;
        // The list lookups run on the same connection as the custom bets.
        corbalt.SetActiveConnection(m_oARCustomBet.ActiveConnection());
        ScreenKit::ListWidgetBox sports(*m_lstRevData[0]);
        corbalt.GetData(Sport, &sports, QVariant(), false);
        ScreenKit::ListWidgetBox styles(*m_lstRevData[1]);
        corbalt.GetData(ReverseBetStyle, &styles);
        for (int i = 0; i < 2; ++i)
            ScreenKit::FitHeightToRows(*m_lstRevData[size_t(i)], kListRows[i].least, kListRows[i].most);
        m_oARCustomBet.GetCustomBets(Reverse, 0, 0);
        // The payouts shown are saved as they are typed: they stand on this read.
        m_oReverse.GetReverseOdds();
        LoadReverseControls();
    } catch (const CorbaltError &) {
        // The tab stays as far as it got.
    }
}

// Works in three separate steps, each with its own try, so an error in the amounts or the records
// does not keep the payouts from being shown.
void ReverseSettings::LoadReverseControls()
{
    try {
        // No first record leaves the amounts box blank, whether Item gives null or throws.
        const CCustomBet *first = m_oARCustomBet.Item(1);
        m_txtRevData->setText(first ? Conv::Trim(first->Text(QStringLiteral("WagerAmts"))) : QString());
        if (first) {
            if (const CField *field = const_cast<CCustomBet *>(first)->Fields().Item(QStringLiteral("WagerAmts")))
                if (field->Length() > 0)
                    m_txtRevData->setMaxLength(field->Length());
        }
    } catch (const CorbaltError &) {
        m_txtRevData->clear();
    }
    try {
        // With no records, a two-team one is added here and the next step, finding a count of 1,
        // adds the three-team one. A single stored record gets its counterpart in the same way: 3
        // brings 2, and 2 brings 3.
        if (m_oARCustomBet.Count() == 0) {
            m_oARCustomBet.AddNew(Reverse);
            m_oARCustomBet.Item(1)->Fields().Item(QStringLiteral("Teams"))->SetValue(2);
        } else {
            // The selection shown is that of item 1; BeforeRecordSave writes it to both items.
            selectNamed(m_lstRevData[0], m_oARCustomBet.Item(1)->ReverseSports());
            selectNamed(m_lstRevData[1], m_oARCustomBet.Item(1)->ReverseBetStyles());
        }
        if (m_oARCustomBet.Count() == 1) {
            // The missing one of the pair: a stored three-team reverse gets its two-team one.
            const int stored = int(Conv::Val(m_oARCustomBet.Item(1)->Text(QStringLiteral("Teams"))));
            m_oARCustomBet.AddNew(Reverse);
            m_oARCustomBet.Item(2)->Fields().Item(QStringLiteral("Teams"))->SetValue(stored == 3 ? 2 : 3);
        }
    } catch (const CorbaltError &) {
    }
    try {
        Platform::Recordset &rows = m_oReverse.rstData();
        // Emptied before the rows are read, so an outcome without a row shows blank instead of the
        // text of an earlier load.
        m_written.clear();
        for (PayoutBoxes &boxes : m_boxes) {
            boxes.take->clear();
            boxes.pay->clear();
        }
        if (rows.IsOpen()) {
            for (rows.MoveFirst(); !rows.IsEOF() && !rows.IsBOF(); rows.MoveNext()) {
                // Rows whose category is not one of the outcome codes are skipped. Of the others,
                // each that is not a Take row goes to the Pay box.
                const auto it = m_boxes.constFind(Variant::TrimmedText(rows.Value(kCategory)));
                if (it == m_boxes.constEnd())
                    continue;
                QLineEdit *box = Variant::TrimmedText(rows.Value(kSubCategory)) == kTake ? it->take : it->pay;
                box->setText(Variant::TrimmedText(rows.Value(kSetupValue)));
            }
        }
        // Records the text of each box after filling, blank ones too. PayoutValidate compares with
        // it, so a box that is left untouched causes no write.
        for (const PayoutBoxes &boxes : std::as_const(m_boxes)) {
            m_written.insert(boxes.take, boxes.take->text());
            m_written.insert(boxes.pay, boxes.pay->text());
        }
    } catch (const CorbaltError &) {
    }
    // Takes away the current row without touching the selection; NoUpdate is what keeps the
    // selected rows.
    for (QListWidget *list : m_lstRevData)
        list->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    m_screen.ShowStatusPrompt(QString());
}

// Writes the same amounts to both records straight away, so this value needs no step in
// BeforeRecordSave. The box keeps its text as typed.
void ReverseSettings::txtRevData_Validate()
{
    if (m_oARCustomBet.Count() == 0)
        return;
    try {
        const QString amounts = WagerAmountsText(m_txtRevData->text());
        for (int item = 1; item <= 2; ++item)
            if (CCustomBet *bet = m_oARCustomBet.Item(item))
                bet->Fields().Item(QStringLiteral("WagerAmts"))->SetValue(amounts);
    } catch (const CorbaltError &e) {
        Prompts().Show(e.Description(), MsgBox::Exclamation, e.Source());
    }
}

// The position is the real result: after true the recordset stands on the row, and SetValue writes
// there. Each call starts again from the first row and moves that position, so finish with one row
// before looking for another.
bool ReverseSettings::findPayoutRow(const QString &code, const QString &subCategory)
{
    Platform::Recordset &rows = m_oReverse.rstData();
    if (!rows.IsOpen())
        return false;
    for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext()) {
        if (Variant::TrimmedText(rows.Value(kCategory)) == code &&
            Variant::TrimmedText(rows.Value(kSubCategory)) == subCategory)
            return true;
    }
    return false;
}

void ReverseSettings::PayoutValidate(const QString &code, bool take)
{
    const auto it = m_boxes.constFind(code);
    // Payouts are not written until the custom bets have been loaded, which also fills m_written.
    if (it == m_boxes.constEnd() || m_oARCustomBet.Count() == 0)
        return;
    QLineEdit *box = take ? it->take : it->pay;
    QLineEdit *other = take ? it->pay : it->take;
    // Enter, leaving the box and the screen's own validation can each lead here; this test keeps
    // one edit from being saved several times.
    if (box->text() == m_written.value(box))
        return;
    try {
        const QString value = payoutValue(box->text());
        if (!findPayoutRow(code, take ? kTake : kPay)) {
            // No row of that kind: nothing is written.
            if (value == QLatin1String("0"))
                box->setText(value);
            // The text counts as dealt with, so the box is left alone until it is edited again.
            m_written.insert(box, box->text());
            return;
        }
        // Has to come before the next findPayoutRow, which moves the recordset off this row.
        m_oReverse.rstData().SetValue(kSetupValue, value);
        box->setText(value);
        // An outcome holds a Take or a Pay value, never both.
        if (value != QLatin1String("0") && findPayoutRow(code, take ? kPay : kTake)) {
            // Typing 1.5 as Take for an outcome with a Pay of 2 sets the Pay row and its box to 0.
            // Entering 0 does not come here and leaves the other value as it is.
            m_oReverse.rstData().SetValue(kSetupValue, QStringLiteral("0"));
            other->setText(QStringLiteral("0"));
        }
        // On failure m_written keeps the old texts, so a box that still differs is tried again the
        // next time it is validated.
        if (!m_oReverse.SaveReverseOdds()) {
            Prompts().Show(m_oReverse.Errors().join(ScreenKit::kCrLf), MsgBox::Exclamation,
                           QStringLiteral("Save Reverse Odds"));
            return;
        }
        // Both boxes are recorded, since the other one may just have been set to 0; otherwise
        // leaving it would count as a change.
        m_written.insert(box, box->text());
        m_written.insert(other, other->text());
    } catch (const CorbaltError &e) {
        Prompts().Show(e.Description(), MsgBox::Exclamation, e.Source());
    }
}

// The lists have no signal of their own connected, so their selection reaches the two records
// here, just ahead of the save.
void ReverseSettings::BeforeRecordSave()
{
    try {
        const QStringList sports = selectedNames(m_lstRevData[0]);
        const QStringList styles = selectedNames(m_lstRevData[1]);
        for (int item = 1; item <= 2; ++item) {
            if (CCustomBet *bet = m_oARCustomBet.Item(item)) {
                bet->SetReverseSports(sports);
                bet->SetReverseBetStyles(styles);
            }
        }
    } catch (const CorbaltError &) {
    }
}

void ReverseSettings::RecordSaveComplete()
{
    try {
        const CCustomBet *first = m_oARCustomBet.Item(1);
        // The odds follow the custom bets only when neither the collection nor its first record
        // reports errors. A missing first record does not hold them back.
        if (m_oARCustomBet.Errors().isEmpty() && (!first || first->Errors().isEmpty()))
            m_oReverse.SaveReverseOdds();
    } catch (const CorbaltError &e) {
        Prompts().Show(e.Description(), MsgBox::Exclamation, e.Source());
    }
    m_screen.ShowStatusPrompt(QString());
}

void ReverseSettings::RecordInvalid()
{
    m_screen.ShowStatusPrompt(QString());
    const QString caption = QStringLiteral("Problem Saving ") +
                            m_screen.tabCustomBet()->tabText(m_screen.tabCustomBet()->currentIndex());
    // SetProblemWindow can replace the window function, and an empty one shows nothing. The
    // caption takes the title of the tab that is current at that moment.
    if (m_problemWindow)
        m_problemWindow(caption, ProblemText(m_oARCustomBet));
}

// Starts the save; the collection's signals then run BeforeRecordSave and RecordSaveComplete or
// RecordInvalid. Only thrown errors are shown here.
void ReverseSettings::cmdSave_Click()
{
    try {
        ScreenKit::BusyCursor busy;
        m_oARCustomBet.Save();
    } catch (const CorbaltError &e) {
        Prompts().Show(e.Description(), MsgBox::Exclamation, e.Source());
    }
}

} // namespace Corbalt::CustomBets
