/*
 * Lets the clerk enter how many points to buy on a pick and at what price, and shows at once the
 * line that results. The caller's values land both in the text boxes and in the m_buyPoints and
 * m_price fields; from then on typing alters only the boxes. A key press first passes the event
 * filter, then a changed points box recalculates the shown line from m_currentLine, which stays
 * the unbought line throughout. OK checks the boxes through CPick and copies them into the fields
 * only when they pass, so after Cancel the caller reads back what it set.
 */
#include "app/wagercommands/frmBuyPoints.h"

#include "app/screenkit/KeyedStatusBar.h"
#include "app/screenkit/WindowSize.h"
#include "app/wagercommands/DialogButtons.h"
#include "business/wagerbook/CPick.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/PromptService.h"
#include "common/Variant.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Corbalt::WagerCommands {

namespace {

const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);
// Key of the status bar's panel: the constructor adds the panel under it and ShowBuyPointsPrompt
// writes to it.
const QString kPrompt = QStringLiteral("Prompt");
const QString kBelowZero = QStringLiteral("Cannot reduce total points below 0.0");

// "EVEN" for a line of 0 and a "+" before one above it: how a spread reads.
QString spreadText(const QString &line)
{
    if (line == QLatin1String("0"))
        return QStringLiteral("EVEN");
    // A plus already in the text is taken out first, so "+3" stays "+3" while "3.5" becomes
    // "+3.5".
    if (Conv::Val(line) > 0)
        return QLatin1Char('+') + QString(line).remove(QLatin1Char('+'));
    return line;
}

} // namespace

frmBuyPoints::frmBuyPoints(QWidget *parent)
    : QDialog(parent)
    , m_lblTitle(new QLabel(QStringLiteral("Team 1 @ Team 2"), this))
    , m_txtPick(new QLineEdit(this))
    , m_txtLine(new QLineEdit(this))
    , m_txtBuyPoints(new QLineEdit(this))
    , m_txtPrice(new QLineEdit(this))
    , m_cmdOK(new QPushButton(QStringLiteral("&OK"), this))
    , m_cmdCancel(new QPushButton(QStringLiteral("&Cancel"), this))
    , m_stbStatus(new ScreenKit::KeyedStatusBar(this))
{
    setObjectName(QStringLiteral("frmBuyPoints"));
    setWindowTitle(QStringLiteral("Buy Points"));
    setModal(true);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_lblTitle->setAlignment(Qt::AlignCenter);
    m_lblTitle->setFrameShape(QFrame::Panel);
    m_lblTitle->setFrameShadow(QFrame::Sunken);
    QFont bold = m_lblTitle->font();
    bold.setBold(true);
    m_lblTitle->setFont(bold);
    m_txtPick->setObjectName(QStringLiteral("txtPick"));
    m_txtPick->setReadOnly(true);
    m_txtPick->setFocusPolicy(Qt::NoFocus);
    m_txtLine->setObjectName(QStringLiteral("txtLine"));
    m_txtLine->setReadOnly(true);
    m_txtLine->setFocusPolicy(Qt::NoFocus);
    m_txtLine->setAlignment(Qt::AlignCenter);
    // Set before the width is measured below, because bold text takes more room.
    m_txtLine->setFont(bold);
    // Wide enough for the longest message it shows.
    m_txtLine->setMinimumWidth(m_txtLine->fontMetrics().horizontalAdvance(kBelowZero) + 16);
    m_txtBuyPoints->setObjectName(QStringLiteral("txtBuyPoints"));
    m_txtPrice->setObjectName(QStringLiteral("txtPrice"));
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdOK->setToolTip(QStringLiteral("Accept Points Bought"));
    m_cmdCancel->setToolTip(QStringLiteral("Cancel Changes"));
    m_cmdOK->setDefault(true);
    m_stbStatus->setObjectName(QStringLiteral("stbStatus"));
    m_stbStatus->setSizeGripEnabled(false);
    m_stbStatus->AddPanel(kPrompt, QString(), ScreenKit::PanelOptions{.spring = true});

    auto *lblPick = new QLabel(QStringLiteral("Pick"), this);
    lblPick->setObjectName(QStringLiteral("lblPick"));
    auto *pick = new QHBoxLayout;
    pick->addWidget(lblPick);
    pick->addWidget(m_txtPick, 1);
    pick->addWidget(m_txtLine, 1);

    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("fraBuyPoints"));
    auto *fields = new QFormLayout(frame);
    auto *lblBuyPoints = new QLabel(QStringLiteral("Buy Points:"), frame);
    lblBuyPoints->setObjectName(QStringLiteral("lblBuyPoints"));
    auto *lblPrice = new QLabel(QStringLiteral("Price Per 1/2 Point:"), frame);
    lblPrice->setObjectName(QStringLiteral("lblPrice"));
    fields->addRow(lblBuyPoints, m_txtBuyPoints);
    fields->addRow(lblPrice, m_txtPrice);

    QHBoxLayout *buttons = CentredButtons({m_cmdOK, m_cmdCancel});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lblTitle);
    layout->addLayout(pick);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    layout->addWidget(m_stbStatus);

    setTabOrder(m_txtBuyPoints, m_txtPrice);
    setTabOrder(m_txtPrice, m_cmdOK);
    setTabOrder(m_cmdOK, m_cmdCancel);
    m_txtBuyPoints->setFocus();

    // textChanged also fires when the program sets the text, so SetBuyPoints recalculates the line
    // just as typing does.
    connect(m_txtBuyPoints, &QLineEdit::textChanged, this, &frmBuyPoints::txtBuyPoints_Change);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmBuyPoints::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_txtBuyPoints->installEventFilter(this);
    m_txtPrice->installEventFilter(this);
    showLine(QString(), false);
    ScreenKit::SizeFromLayout(*this, QSize(4500, 3300));
}

QString frmBuyPoints::LineText(double value)
{
    QString text = Variant::Text(QVariant(value));
    // Only a zero that stands alone before the point goes: 0.5 gives ".5" and -0.5 gives "-.5",
    // but 10.5 stays "10.5".
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return text;
}

void frmBuyPoints::SetBuyPoints(const QString &points)
{
    // The field is the value handed back, the box the one being edited. Setting the box may run
    // txtBuyPoints_Change before the line and pick are known; SetCurrentLine later puts the shown
    // line right.
    m_buyPoints = points;
    m_txtBuyPoints->setText(points);
}

void frmBuyPoints::SetPrice(const QString &price)
{
    m_price = price;
    m_txtPrice->setText(price);
}

// Neither redraws the line nor checks points already entered. The maximum is read at the next
// change of the points, when the default prompt is written and on OK.
void frmBuyPoints::SetBuyPointsMax(const QString &most) { m_buyPointsMax = most; }

// The read-only box is the only place the pick is kept, so its text must be exactly what the
// comparisons with "Over" and "Under" expect.
QString frmBuyPoints::Pick() const { return m_txtPick->text(); }
void frmBuyPoints::SetPick(const QString &pick) { m_txtPick->setText(pick); }
void frmBuyPoints::SetTitle(const QString &game) { m_lblTitle->setText(game); }

bool frmBuyPoints::IsTotal() const
{
    const QString pick = Pick();
    return pick == QLatin1String("Over") || pick == QLatin1String("Under");
}

void frmBuyPoints::showLine(const QString &text, bool bought)
{
    m_txtLine->setText(text);
    QPalette palette = m_txtLine->palette();
    palette.setColor(QPalette::Text, bought ? kRed : kGreen);
    m_txtLine->setPalette(palette);
}

void frmBuyPoints::SetCurrentLine(const QString &line)
{
    // Bought points move the line in the bettor's favour: with 1 point a total of 45 becomes 44
    // for Over and 46 for Under, and a spread of -3 becomes -2. The pick and the points must be
    // set before this, since both are read here.
    m_currentLine = line;
    const double points = Conv::Val(m_txtBuyPoints->text());
    const QString pick = Pick();
    QString text;
    if (pick == QLatin1String("Over"))
        text = LineText(Conv::Val(line) - points);
    else if (pick == QLatin1String("Under"))
        text = LineText(Conv::Val(line) + points);
    else
        text = spreadText(LineText(Conv::Val(line) + points));
    showLine(text, points != 0);
}

void frmBuyPoints::txtBuyPoints_Change()
{
    const QString typed = m_txtBuyPoints->text();
    const double points = Conv::Val(typed);
    const QString pick = Pick();
    QString text;
    // With no points bought the caller's line is shown as it was given, without going through
    // LineText.
    if (points == 0) {
        text = m_currentLine;
    } else if (!Conv::Trim(m_buyPointsMax).isEmpty() && Conv::Val(m_buyPointsMax) < points) {
        text = QStringLiteral("Maximum Buy Points Exceeded");
    } else {
        // Only whole and half points may be bought. The part from the decimal point on is read by
        // itself: "1.5" gives 0.5 and passes, "1.25" gives 0.25 and is refused.
        const qsizetype dot = typed.indexOf(QLatin1Char('.'));
        const double fraction = dot >= 0 ? Conv::Val(typed.mid(dot)) : 0;
        if (fraction != 0 && fraction != 0.5) {
            text = QStringLiteral("Invalid Buy Points");
        } else if (pick == QLatin1String("Over")) {
            // Only an Over can be pushed below zero by buying, since the other picks add the
            // points. A total of exactly 0 is still allowed.
            const double total = Conv::Val(m_currentLine) - points;
            text = total < 0 ? kBelowZero : LineText(total);
        } else {
            text = LineText(Conv::Val(m_currentLine) + points);
        }
    }
    // A total keeps its bare number; "EVEN" and the plus sign belong to spreads.
    if (!IsTotal())
        text = spreadText(text);
    showLine(text, points != 0);
}

void frmBuyPoints::ShowBuyPointsPrompt(const QString &text)
{
    QString prompt = text;
    if (Conv::Trim(text).isEmpty()) {
        const double most = Conv::Val(m_buyPointsMax);
        // The number is shown as the caller wrote it; its value only picks the wording, "1 point"
        // but "3 points".
        prompt = most == 0 ? QStringLiteral("An unlimited amount of points can be bought.")
                           : QStringLiteral("A maximum of %1 %2 can be bought.")
                                 .arg(m_buyPointsMax, most == 1 ? QStringLiteral("point") : QStringLiteral("points"));
    }
    m_stbStatus->SetText(kPrompt, prompt);
}

void frmBuyPoints::showEvent(QShowEvent *event)
{
    // The prompt waits until the window is shown because the caller sets the maximum after
    // construction. The blank text asks for the default wording.
    QDialog::showEvent(event);
    ShowBuyPointsPrompt(QString());
}

void frmBuyPoints::cmdOK_Click()
{
    const QString points = m_txtBuyPoints->text();
    // Blank points mean nothing is bought, so a price left in its box is dropped unchecked and the
    // window closes as accepted.
    if (Conv::Trim(points).isEmpty()) {
        m_txtBuyPoints->clear();
        m_txtPrice->clear();
        m_buyPoints.clear();
        m_price.clear();
        accept();
        return;
    }
    QString price = m_txtPrice->text();
    QString message;
    bool valid = CPick::ValidBuyPoints(points, price, m_buyPointsMax, message, IsTotal(), true);
    // Repeats the test made while typing, as the message in the line box does not stop OK. It runs
    // only after CPick has passed the entry, so CPick's own message is kept. An Over of 1 with 1.5
    // points gives -0.5 and is refused.
    if (valid && Pick() == QLatin1String("Over") && Conv::Val(m_currentLine) - Conv::Val(points) < 0) {
        message = kBelowZero;
        valid = false;
    }
    // The window stays open and the fields keep their old values, so the clerk can correct the
    // entry or still cancel.
    if (!valid) {
        Prompts().Show(message, MsgBox::OKOnly | MsgBox::Exclamation, QStringLiteral("Invalid Buy Points"));
        return;
    }
    m_buyPoints = points;
    // Taken from the box, not from the local copy that was passed to the check.
    m_price = m_txtPrice->text();
    accept();
}

// A key typed over the whole selected text replaces it; then only digits and one decimal point
// (points) or one sign (price) pass. Keys without a character (arrows) and control keys pass.
bool frmBuyPoints::filterKey(QLineEdit *box, const QString &typed)
{
    if (typed.size() != 1 || typed.at(0).unicode() < 32)
        return false;
    // Must come before the pattern is chosen: with "1.5" wholly selected, a typed "." would
    // otherwise be refused on account of the point about to be replaced.
    if (!box->text().isEmpty() && box->selectedText() == box->text())
        box->clear();
    const QString text = box->text();
    QString pattern;
    if (box == m_txtBuyPoints)
        pattern = text.contains(QLatin1Char('.')) ? QStringLiteral("[0-9]") : QStringLiteral("[0-9.]");
    else
        pattern = text.contains(QLatin1Char('+')) || text.contains(QLatin1Char('-')) ? QStringLiteral("[0-9]")
                                                                                      : QStringLiteral("[0-9+-]");
    const ushort code = typed.at(0).unicode();
    // True means the key is to be swallowed. Characters above 255 are refused without asking
    // ValChar, whose 0 is taken as no match with the pattern.
    return code > 255 || m_common.ValChar(code, pattern, true) == 0;
}

bool frmBuyPoints::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_txtBuyPoints || watched == m_txtPrice)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Returning true from the filter ends the key press here, so the box never sees a refused
        // character.
        if (filterKey(static_cast<QLineEdit *>(watched), key->text()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace Corbalt::WagerCommands
