/*
 * Shows a text in a modal window with an icon and buttons, and can also mail or print that text. A
 * showing starts with the first SetText or SetCaption, which runs Load and clears what the last
 * showing left; setters called after it only store values. ShowMessage then runs the dialog, whose
 * show event has ApplyLayout turn the stored values into icon, fonts, colours and size. Closing
 * goes through done, which marks the window unloaded, so that the next SetText clears again. The
 * box holds line breaks as '\n', while Text gives them back as kCrLf for the mail link and the
 * printout.
 */
#include "app/screenkit/frmMessage.h"
#include "app/screenkit/Icons.h"
#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/WindowSize.h"

#include "common/CorbaltError.h"
#include "common/PromptService.h"
#include "common/widgets/Twips.h"
#include "controls/hyperlink/LinkOpener.h"
#include "printing/print/CPrint.h"
#include "printing/print/PainterSurface.h"
#include "printing/print/PrinterChoice.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Corbalt::ScreenKit {

namespace {

// Load puts this name in. It never goes to a QFont: ApplyLayout only asks whether the name in
// force is a fixed-pitch one.
const QString kDefaultFont = QStringLiteral("MS Sans Serif");

// The text box asks for room for its whole text: as wide as its widest line (a wrapped text up to
// 80 columns, the width the program's texts are written for) and as high as its lines, within a
// share of the screen; past that it scrolls.
class MessageText final : public QTextEdit
{
public:
    using QTextEdit::QTextEdit;

    // Works in three steps: the widest line without wrapping, then the width allowed, then the
    // height at that width. With a column of 8 pixels, no long word and a document margin of 4, a
    // wrapped text gets at most 80 * 8 + 8 + 9 = 657 pixels of text width; on a 1024-pixel work
    // area the other limit is 921 less frame and bar, so 657 holds.
    QSize sizeHint() const override
    {
        const QScreen *shown = screen() ? screen() : QGuiApplication::primaryScreen();
        const QSize area = shown ? shown->availableGeometry().size() : QSize(1024, 768);
        const int frame = 2 * frameWidth();
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        const bool wrap = lineWrapMode() != QTextEdit::NoWrap;

        // Measured on a copy, because setting a width on the shown document would lay it out anew
        // while the box is only being asked for its size. The copy has no parent, so it is freed
        // here.
        std::unique_ptr<QTextDocument> text(document()->clone());
        text->setDefaultFont(font());
        // A width of -1 turns wrapping off, which makes idealWidth() below the width of the
        // longest unbroken line.
        text->setTextWidth(-1);
        // The font's own widths, fractions kept: whole pixels per character fall short of a
        // line of 80 wherever a character is wider than its rounded width.
        const QFontMetricsF metrics(font());
        const qreal column = std::max(metrics.averageCharWidth(), metrics.horizontalAdvance(u'0'));
        // A column to spare, so that the widest line does not touch the frame.
        const int widest = static_cast<int>(std::ceil(text->idealWidth() + column));
        int most = area.width() * 9 / 10 - frame - bar;
        if (wrap) {
            // A word is never broken: the longest one (a rule of '=') sets the least width.
            qreal longestWord = 0;
            static const QRegularExpression blanks(QStringLiteral("\\s+"));
            for (const QString &word : toPlainText().split(blanks, Qt::SkipEmptyParts))
                longestWord = std::max(longestWord, metrics.horizontalAdvance(word));
            // The width given to a document includes its margin on both sides, so the margins come
            // on top of the 80 columns; the extra pixel takes up rounding.
            const int margins = static_cast<int>(std::ceil(2 * text->documentMargin())) + 1;
            most = std::min(most, static_cast<int>(std::ceil(std::max(80 * column, longestWord) + column)) + margins);
        }
        const int width = std::min(widest, most);
        // The height depends on where lines break, so the width has to be set before size() is
        // read. An unwrapped text keeps -1 and one line per line of text.
        if (wrap)
            text->setTextWidth(width);
        const int tallest = static_cast<int>(std::ceil(text->size().height()));
        // On a work area 768 high this allows 460 pixels. For an unwrapped text, being cut in
        // height adds the vertical bar's width, and being cut in width adds the horizontal bar's
        // height.
        const int height = std::min(tallest, area.height() * 6 / 10);
        // A wrapped text keeps the vertical scroll bar's room whether it shows or not: when it
        // comes (a lower window, a longer text) the lines keep their breaks.
        return QSize(width + frame + (wrap || tallest > height ? bar : 0),
                     height + frame + (!wrap && widest > width ? bar : 0));
    }
    // Kept small so that the layout's least size does not follow the text: on a short screen the
    // box can shrink and scroll while the buttons stay in view.
    QSize minimumSizeHint() const override { return QSize(64, 48); }
};

// Every character outside the unreserved set goes percent-encoded, '+' included, so that no
// mail program reads a '+' as a blank or an '&' in the text as the start of another field.
QString Encoded(const QString &text)
{
    // Characters outside ASCII are encoded from their UTF-8 bytes ("é" gives "%C3%A9"), so the
    // result is plain ASCII and fromLatin1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// Expects the single value LayoutOf has chosen, not combined flags: a sum such as kWagerTicket +
// kMoney matches no case and gets the information icon.
QIcon IconOf(int icon)
{
    switch (icon) {
    case frmMessage::kWagerTicket:
        return Icon(QStringLiteral("wagers"));
    case frmMessage::kMoney:
        return Icon(QStringLiteral("payouts"));
    case frmMessage::kWagerResult:
        return Icon(QStringLiteral("scores"));
    case MsgBox::Critical:
        return Icon(QStringLiteral("critical"));
    case MsgBox::Exclamation:
        return Icon(QStringLiteral("warning"));
    default:
        return Icon(QStringLiteral("information"));
    }
}

// Red is in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255. The top byte is ignored.
QColor FromBgr(quint32 colour)
{
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

} // namespace

QString MailtoLink(const QString &address, const QString &subject, const QString &bodyPrefix, const QString &text)
{
    // Subject and body are encoded before they go in, since QUrlQuery takes its items as already
    // encoded and would leave a '+' or a bare '&' open to misreading. "A&B" goes in as "A%26B" and
    // comes out the same.
    QUrlQuery query;
    if (!subject.isEmpty())
        query.addQueryItem(QStringLiteral("subject"), Encoded(subject));
    // The prefix alone does not make a body: with a blank text it is dropped too.
    if (!text.trimmed().isEmpty())
        query.addQueryItem(QStringLiteral("body"), Encoded(bodyPrefix + text));
    // The '@' is left as it is, so the address stays readable to the mail program.
    QString link = QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(address, "@"));
    const QString encodedQuery = query.query(QUrl::FullyEncoded);
    if (!encodedQuery.isEmpty())
        link += u'?' + encodedQuery;
    return link;
}

// Kinds are tested as bits, a ticket before a result. Money has no header of its own and gets the
// title.
QString MessagePrintHeader(int messageKind, const QString &text, const QString &applicationTitle)
{
    if (messageKind & frmMessage::kWagerTicket)
        return QStringLiteral("Wager Ticket");
    if (messageKind & frmMessage::kWagerResult) {
        // A result text without "RESULT:" or without a line break after it still prints: the
        // word is then whatever follows, up to the end of the text.
        const qsizetype at = text.indexOf(QStringLiteral("RESULT:"), 0, Qt::CaseInsensitive);
        QString word;
        if (at >= 0) {
            // "RESULT:" has seven characters, so 8 also passes the one after the colon: in
            // "RESULT: WIN" the word starts at the W. The line's end is looked for as kCrLf, which
            // is how Text() gives line breaks. A start past the end of the text gives an empty
            // word.
            const qsizetype from = at + 8;
            const qsizetype end = text.indexOf(kCrLf, from);
            word = text.mid(from, end < 0 ? -1 : end - from);
        }
        return QStringLiteral("Wager Result: ") + word.trimmed();
    }
    return applicationTitle;
}

frmMessage::frmMessage(QWidget *parent)
    : QDialog(parent)
    , m_txtMessage(new MessageText(this))
    , m_imgIcon(new QLabel(this))
    , m_cmdOK(new QPushButton(QStringLiteral("&OK"), this))
    , m_cmdCancel(new QPushButton(QStringLiteral("&Cancel"), this))
    , m_cmdPrint(new QToolButton(this))
    , m_cmdEmail(new QToolButton(this))
{
    setObjectName(QStringLiteral("frmMessage"));
    m_txtMessage->setObjectName(QStringLiteral("txtMessage"));
    m_txtMessage->setAcceptRichText(false);
    m_txtMessage->setReadOnly(true);
    m_imgIcon->setObjectName(QStringLiteral("imgIcon"));
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setDefault(true);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    m_cmdPrint->setToolTip(QStringLiteral("Print"));
    m_cmdPrint->setIcon(Icon(QStringLiteral("print")));
    m_cmdEmail->setObjectName(QStringLiteral("cmdEmail"));
    m_cmdEmail->setToolTip(QStringLiteral("Email"));
    m_cmdEmail->setIcon(Icon(QStringLiteral("email")));
    // Hidden explicitly, because showing a dialog also shows each child that was not. ApplyLayout
    // decides on Print, ShowMessage on Email.
    m_cmdPrint->hide();
    m_cmdEmail->hide();
    m_imgIcon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    buttons->addStretch();
    buttons->addWidget(m_cmdEmail);
    buttons->addWidget(m_cmdPrint);
    auto *layout = new QGridLayout(this);
    layout->addWidget(m_imgIcon, 0, 0, Qt::AlignTop);
    layout->addWidget(m_txtMessage, 0, 1);
    layout->addLayout(buttons, 1, 1);
    // Spare room goes to the text box alone; the icon column and the button row keep their size.
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(0, 1);
    // Each call places its second widget right after its first, so the four must run in this order
    // to give OK, text, Cancel, Print, Email.
    setTabOrder(m_cmdOK, m_txtMessage);
    setTabOrder(m_txtMessage, m_cmdCancel);
    setTabOrder(m_cmdCancel, m_cmdPrint);
    setTabOrder(m_cmdPrint, m_cmdEmail);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmMessage::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmMessage::cmdCancel_Click);
    connect(m_cmdPrint, &QToolButton::clicked, this, &frmMessage::cmdPrint_Click);
    connect(m_cmdEmail, &QToolButton::clicked, this, &frmMessage::cmdEmail_Click);
}

frmMessage::~frmMessage() = default;

frmMessage &frmMessage::Shared()
{
    // The QPointer turns null when the window is deleted, so a later call makes a new one instead
    // of returning a dangling reference.
    static QPointer<frmMessage> shared;
    if (!shared) {
        shared = new frmMessage;
        // Gone with the application, before the widgets' world ends.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, shared.data(), &QObject::deleteLater);
    }
    return *shared;
}

// Acts once per showing; the guard lets SetCaption and ShowMessage call it without wiping what the
// caller has set. A kind, style, mail field or font name set on an unloaded window is lost at the
// next load, hence text first. The old text and title are not cleared here.
void frmMessage::Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_kind = 0;
    m_style = 0;
    m_emailAddress.clear();
    m_emailSubject.clear();
    m_emailBodyPrefix.clear();
    m_fontName = kDefaultFont;
    m_txtMessage->setFont(QApplication::font());
}

// Kind, style and mail fields stay readable until the next Load. The sizes must go back to 0 here,
// because ApplyLayout only raises them and a large message would otherwise set the least size of
// the next one.
void frmMessage::Unload()
{
    m_loaded = false;
    m_formWidth = 0;
    m_formHeight = 0;
}

void frmMessage::SetText(const QString &text)
{
    Load();
    m_txtMessage->setPlainText(QString(text).replace(kCrLf, QStringLiteral("\n")));
}

// A lone '\n' passed to SetText also comes back as kCrLf, so the result can differ from the text
// put in.
QString frmMessage::Text() const
{
    return m_txtMessage->toPlainText().replace(u'\n', kCrLf);
}

void frmMessage::SetCaption(const QString &caption)
{
    Load();
    setWindowTitle(caption);
}

// The first match wins: a kind comes before the style, and among kinds the ticket, then money,
// then the result.
frmMessage::Layout frmMessage::LayoutOf(int messageKind, int messageStyle)
{
    if (messageKind & kWagerTicket)
        return {kWagerTicket, true, 7000, 4125};
    if (messageKind & kMoney)
        return {kMoney, true, 7000, 5600};
    if (messageKind & kWagerResult)
        return {kWagerResult, true, 7000, 5600};
    // Exclamation (48) contains the bit of Critical (16), so it is compared whole and tested
    // first. Style 48 tested against Critical first would give 48 & 16 = 16 and the wrong icon;
    // style 16 gives 16 here, not 48, and goes on to the next test.
    if ((messageStyle & MsgBox::Exclamation) == MsgBox::Exclamation)
        return {MsgBox::Exclamation, false, 6000, 4125};
    if (messageStyle & MsgBox::Critical)
        return {MsgBox::Critical, false, 6000, 4125};
    return {MsgBox::Information, false, 6000, 4125};
}

void frmMessage::ShowMessage()
{
    Load();
    // The subject alone decides on the Email button. This is settled before exec(), because the
    // show event measures the layout with the buttons then visible.
    if (!m_emailSubject.trimmed().isEmpty()) {
        m_cmdEmail->show();
        if (m_emailAddress.trimmed().isEmpty())
            m_emailBodyPrefix.clear();
    } else {
        m_cmdEmail->hide();
    }
    setModal(true);
    exec();
}

// Values are applied at each showing, so whatever is set before ShowMessage counts; most setters
// called while the window is open change nothing on screen.
void frmMessage::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ApplyLayout();
}

// Fonts, wrapping and button visibility come before SizeFromLayout, since the text box computes
// its size from them, and the move comes last, since it needs the final size.
void frmMessage::ApplyLayout()
{
    const Layout layout = LayoutOf(m_kind, m_style);
    m_shownIcon = layout.icon;
    // The kinds (1, 2, 4) lie below Critical (16) and get the smaller icon: at 96 pixels to the
    // inch 480 twips are 32 pixels and 720 are 48. The label is 720 wide in both cases, so the
    // text starts at the same place.
    const bool small = layout.icon < MsgBox::Critical;
    const int iconPixels = Widgets::TwipsToPixelsX(small ? 480 : 720, this);
    m_imgIcon->setPixmap(IconOf(layout.icon).pixmap(iconPixels, iconPixels));
    m_imgIcon->setMinimumWidth(Widgets::TwipsToPixelsX(720, this));
    m_imgIcon->show();
    // The caller's size can only raise the layout's least: 9000 stays 9000 against 7000, and 0
    // becomes 7000.
    m_formWidth = std::max(m_formWidth, layout.minWidth);
    m_formHeight = std::max(m_formHeight, layout.minHeight);

    QPalette palette = m_txtMessage->palette();
    if (layout.fixedPitch) {
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Text, FromBgr(m_textColor));
        m_txtMessage->setFont(FixedPitchFont());
        m_cmdPrint->show();
    } else {
        // The box takes the colours of the window around it and reads as a label; the caller's
        // text colour applies only to the fixed-pitch kinds.
        palette.setColor(QPalette::Base, palette.color(QPalette::Button));
        palette.setColor(QPalette::Text, palette.color(QPalette::WindowText));
        // A fixed-pitch name asks for columns that line up; any other name stands for the
        // application font on this desktop.
        m_txtMessage->setFont(IsFixedPitchName(m_fontName) ? FixedPitchFont() : QApplication::font());
        m_cmdPrint->hide();
        QApplication::beep();
    }
    m_txtMessage->setPalette(palette);
    m_txtMessage->setLineWrapMode(m_wordWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    m_cmdCancel->setVisible(m_style & MsgBox::OKCancel);

    SizeFromLayout(*this, QSize(m_formWidth, m_formHeight));
    // Puts the two middles together: in a 1024 by 768 work area at the origin, a 600 by 400 window
    // moves to (511 - 299, 383 - 199) = (212, 184).
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    m_cmdOK->setFocus();
}

QString frmMessage::EmailLink() const
{
    return MailtoLink(m_emailAddress, m_emailSubject, m_emailBodyPrefix, Text());
}

void frmMessage::cmdEmail_Click()
{
    if (!Controls::OpenLink(EmailLink()))
        Prompts().Show(QStringLiteral("Unable to run your email program"), MsgBox::OKCancel | MsgBox::Exclamation,
                       QStringLiteral("Email"));
    m_cmdOK->setFocus();
}

// The paper always gets 10-point Courier New, whatever font the window shows, so that columns line
// up. The header is built from the kind and text held at the time of the call.
void frmMessage::PrintOn(Printing::PrintSurface &surface, int orientation)
{
    Printing::CPrint print(surface);
    print.SetOrientation(orientation);
    print.SetFontName(QStringLiteral("Courier New"));
    print.SetFontSize(10);
    Printing::SetDatePrintedFrame(print, MessagePrintHeader(m_kind, Text(), QApplication::applicationName()),
                                  Printing::CPrint::fsBold + Printing::CPrint::fsUnderline);
    print.InitializePrint(true);
    // A text longer than the page goes on over as many pages as it needs.
    print.BuildLine(Printing::CPrint::aAppendPrint, Text(), 1, 0);
    print.EndDoc();
}

void frmMessage::cmdPrint_Click()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) {
        m_cmdOK->setFocus();
        return;
    }
    // The override cursor holds for the whole application and is stacked, so each path below takes
    // it off once, before its prompt opens. Handling events here lets the closed print dialog
    // disappear from the screen first.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents();
    // Errors end here as a prompt, because Qt does not support exceptions leaving a slot.
    try {
        Printing::PainterSurface surface(printer);
        PrintOn(surface, printer.pageLayout().orientation() == QPageLayout::Landscape ? Printing::CPrint::oLandscape
                                                                                     : Printing::CPrint::oPortrait);
        QApplication::restoreOverrideCursor();
        Prompts().Show(QStringLiteral("Output has been sent to ") + printer.printerName(), MsgBox::Information,
                       QStringLiteral("Printing Completed"));
    } catch (const CorbaltError &e) {
        QApplication::restoreOverrideCursor();
        // The number is shown as a signed 32-bit value, so one with the top bit set reads as
        // negative: 0x80004005 shows as -2147467259.
        Prompts().Show(QStringLiteral("An error occurred printing.") + kCrLf + e.Description(), MsgBox::Critical,
                       QStringLiteral("Error: ") + QString::number(static_cast<qint32>(e.Number())));
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        Prompts().Show(QStringLiteral("An error occurred printing.") + kCrLf + QString::fromLocal8Bit(e.what()),
                       MsgBox::Critical, QStringLiteral("Error"));
    }
    m_cmdOK->setFocus();
}

void frmMessage::cmdOK_Click()
{
    // The answer is kept in m_response; ShowMessage does not pass on what exec() returns. accept()
    // then leads to done, which unloads.
    m_response = MsgBox::OK;
    accept();
}

void frmMessage::cmdCancel_Click()
{
    m_response = MsgBox::Cancel;
    reject();
}

// Every way of closing (OK, Cancel, Escape, the close box) unloads the window.
void frmMessage::done(int result)
{
    // Unloading comes before the base call, which sends the finished signal: a handler that sets a
    // new message there starts from a cleared window, and its sizes are not wiped afterwards.
    Unload();
    QDialog::done(result);
}

} // namespace Corbalt::ScreenKit
