#include "app/screenkit/frmMessage.h"
#include "app/screenkit/ScreenHelpers.h"

#include "common/Clock.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/PromptService.h"
#include "common/widgets/Twips.h"
#include "controls/hyperlink/LinkOpener.h"
#include "printing/print/CPrint.h"
#include "printing/print/PainterSurface.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace Corbalt::ScreenKit {

namespace {

const QString kDefaultFont = QStringLiteral("MS Sans Serif");

// Designed places, in twips.
constexpr int kTextLeft = 960;
constexpr int kTextTop = 120;
constexpr int kOKWidth = 1215;
constexpr int kOKHeight = 435;
constexpr int kCancelLeft = 3300;
constexpr int kCancelWidth = 1095;
constexpr int kButtonTop = 3240;
constexpr int kSmallButton = 315;
constexpr int kPrintLeft = 5220;
constexpr int kEmailLeft = 4860;
constexpr int kSmallTop = 3180;

// Every character outside the unreserved set goes percent-encoded, '+' included, so that no
// mail program reads a '+' as a blank or an '&' in the text as the start of another field.
QString Encoded(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QIcon IconOf(int icon, const QStyle *style)
{
    switch (icon) {
    case frmMessage::kWagerTicket:
        return QIcon::fromTheme(QStringLiteral("document-edit"), style->standardIcon(QStyle::SP_FileDialogDetailedView));
    case frmMessage::kMoney:
        return QIcon::fromTheme(QStringLiteral("wallet-open"), style->standardIcon(QStyle::SP_DialogApplyButton));
    case frmMessage::kWagerResult:
        return QIcon::fromTheme(QStringLiteral("weather-storm"), style->standardIcon(QStyle::SP_BrowserReload));
    case MsgBox::Critical:
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case MsgBox::Exclamation:
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    default:
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    }
}

QColor FromBgr(quint32 colour)
{
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

} // namespace

QString MailtoLink(const QString &address, const QString &subject, const QString &bodyPrefix, const QString &text)
{
    QUrlQuery query;
    if (!subject.isEmpty())
        query.addQueryItem(QStringLiteral("subject"), Encoded(subject));
    if (!text.trimmed().isEmpty())
        query.addQueryItem(QStringLiteral("body"), Encoded(bodyPrefix + text));
    QString link = QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(address, "@"));
    const QString encodedQuery = query.query(QUrl::FullyEncoded);
    if (!encodedQuery.isEmpty())
        link += u'?' + encodedQuery;
    return link;
}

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
    , m_txtMessage(new QTextEdit(this))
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
    m_cmdPrint->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    if (m_cmdPrint->icon().isNull())
        m_cmdPrint->setText(QStringLiteral("P"));
    m_cmdEmail->setObjectName(QStringLiteral("cmdEmail"));
    m_cmdEmail->setToolTip(QStringLiteral("Email"));
    m_cmdEmail->setIcon(QIcon::fromTheme(QStringLiteral("mail-send")));
    if (m_cmdEmail->icon().isNull())
        m_cmdEmail->setText(QStringLiteral("@"));
    m_cmdPrint->hide();
    m_cmdEmail->hide();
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
    static QPointer<frmMessage> shared;
    if (!shared) {
        shared = new frmMessage;
        // Gone with the application, before the widgets' world ends.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, shared.data(), &QObject::deleteLater);
    }
    return *shared;
}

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

QString frmMessage::Text() const
{
    return m_txtMessage->toPlainText().replace(u'\n', kCrLf);
}

void frmMessage::SetCaption(const QString &caption)
{
    Load();
    setWindowTitle(caption);
}

frmMessage::Layout frmMessage::LayoutOf(int messageKind, int messageStyle)
{
    if (messageKind & kWagerTicket)
        return {kWagerTicket, true, 7000, 4125};
    if (messageKind & kMoney)
        return {kMoney, true, 7000, 5600};
    if (messageKind & kWagerResult)
        return {kWagerResult, true, 7000, 5600};
    if ((messageStyle & MsgBox::Exclamation) == MsgBox::Exclamation)
        return {MsgBox::Exclamation, false, 6000, 4125};
    if (messageStyle & MsgBox::Critical)
        return {MsgBox::Critical, false, 6000, 4125};
    return {MsgBox::Information, false, 6000, 4125};
}

void frmMessage::ShowMessage()
{
    Load();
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

void frmMessage::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ApplyLayout();
}

void frmMessage::ApplyLayout()
{
    using Widgets::TwipsToPixelsX;
    using Widgets::TwipsToPixelsY;
    const Layout layout = LayoutOf(m_kind, m_style);
    m_shownIcon = layout.icon;
    const bool small = layout.icon < MsgBox::Critical;
    const int iconTwips = small ? 480 : 720;
    const int iconPixels = TwipsToPixelsX(iconTwips, this);
    m_imgIcon->setPixmap(IconOf(layout.icon, style()).pixmap(iconPixels, iconPixels));
    m_imgIcon->setGeometry(TwipsToPixelsX(small ? 180 : 120, this), TwipsToPixelsY(180, this), iconPixels,
                           iconPixels);
    m_imgIcon->show();
    m_formWidth = std::max(m_formWidth, layout.minWidth);
    m_formHeight = std::max(m_formHeight, layout.minHeight);

    QPalette palette = m_txtMessage->palette();
    if (layout.fixedPitch) {
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Text, FromBgr(m_textColor));
        m_txtMessage->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        m_cmdPrint->show();
    } else {
        palette.setColor(QPalette::Base, palette.color(QPalette::Button));
        palette.setColor(QPalette::Text, palette.color(QPalette::WindowText));
        // Windows font names stand for the application font on this desktop.
        m_txtMessage->setFont(QApplication::font());
        m_cmdPrint->hide();
        QApplication::beep();
    }
    m_txtMessage->setPalette(palette);

    const int textWidth = m_formWidth - kTextLeft - 150;
    const int textHeight = m_formHeight - kOKHeight - 700;
    resize(TwipsToPixelsX(m_formWidth, this), TwipsToPixelsY(m_formHeight, this));
    m_txtMessage->setGeometry(TwipsToPixelsX(kTextLeft, this), TwipsToPixelsY(kTextTop, this),
                              TwipsToPixelsX(textWidth, this), TwipsToPixelsY(textHeight, this));
    m_txtMessage->setLineWrapMode(m_wordWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    if (const QScreen *screen = this->screen())
        move(screen->geometry().center() - rect().center());

    if (!(m_style & MsgBox::OKCancel)) {
        const int okLeft = kTextLeft + textWidth / 2 - kOKWidth / 2 - 200;
        const int okTop = kTextTop + textHeight + 60;
        const int printLeft = m_formWidth - kSmallButton - 160;
        const int printTop = okTop - 50;
        m_cmdOK->setGeometry(TwipsToPixelsX(okLeft, this), TwipsToPixelsY(okTop, this), TwipsToPixelsX(kOKWidth, this),
                             TwipsToPixelsY(kOKHeight, this));
        m_cmdPrint->setGeometry(TwipsToPixelsX(printLeft, this), TwipsToPixelsY(printTop, this),
                                TwipsToPixelsX(kSmallButton, this), TwipsToPixelsY(kSmallButton, this));
        m_cmdEmail->setGeometry(TwipsToPixelsX(printLeft - kSmallButton - 50, this), TwipsToPixelsY(printTop, this),
                                TwipsToPixelsX(kSmallButton, this), TwipsToPixelsY(kSmallButton, this));
        m_cmdCancel->hide();
    } else {
        m_cmdOK->setGeometry(TwipsToPixelsX(1980, this), TwipsToPixelsY(kButtonTop, this),
                             TwipsToPixelsX(kOKWidth, this), TwipsToPixelsY(kOKHeight, this));
        m_cmdCancel->setGeometry(TwipsToPixelsX(kCancelLeft, this), TwipsToPixelsY(kButtonTop, this),
                                 TwipsToPixelsX(kCancelWidth, this), TwipsToPixelsY(kOKHeight, this));
        m_cmdPrint->setGeometry(TwipsToPixelsX(kPrintLeft, this), TwipsToPixelsY(kSmallTop, this),
                                TwipsToPixelsX(kSmallButton, this), TwipsToPixelsY(kSmallButton, this));
        m_cmdEmail->setGeometry(TwipsToPixelsX(kEmailLeft, this), TwipsToPixelsY(kSmallTop, this),
                                TwipsToPixelsX(kSmallButton, this), TwipsToPixelsY(kSmallButton, this));
        m_cmdCancel->show();
    }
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

void frmMessage::PrintOn(Printing::PrintSurface &surface, int orientation)
{
    Printing::CPrint print(surface);
    print.SetOrientation(orientation);
    print.SetFontName(QStringLiteral("Courier New"));
    print.SetFontSize(10);
    print.SetHeader(MessagePrintHeader(m_kind, Text(), QApplication::applicationName()));
    print.SetHeaderFontSize(10);
    print.SetHeaderFontName(print.FontName());
    print.SetHeaderStyle(Printing::CPrint::fsBold + Printing::CPrint::fsUnderline);
    print.SetFooter(QStringLiteral("Date Printed: ") +
                    Conv::Format(Clock::Now(), QStringLiteral("mm/dd/yyyy hh:mm:ss AMPM")));
    print.SetFooterFontSize(8);
    print.SetFooterFontName(print.FontName());
    print.SetFooterStyle(Printing::CPrint::fsRightJustify);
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
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents();
    try {
        Printing::PainterSurface surface(printer);
        PrintOn(surface, printer.pageLayout().orientation() == QPageLayout::Landscape ? Printing::CPrint::oLandscape
                                                                                     : Printing::CPrint::oPortrait);
        QApplication::restoreOverrideCursor();
        Prompts().Show(QStringLiteral("Output has been sent to ") + printer.printerName(), MsgBox::Information,
                       QStringLiteral("Printing Completed"));
    } catch (const CorbaltError &e) {
        QApplication::restoreOverrideCursor();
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
    Unload();
    QDialog::done(result);
}

} // namespace Corbalt::ScreenKit
