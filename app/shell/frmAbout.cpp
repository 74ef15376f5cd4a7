/*
 * Gathers the facts about the running program into a plain structure and shows them in a modal
 * box. AboutInfoOf does the reading from the application and its product; the dialog's constructor
 * only sees the finished structure, so it can be built without an application. Every text is set
 * once, in the constructor, and nothing refreshes it later. The two links differ in how they open:
 * the web link is left to the control, the mail link is opened here.
 */
#include "app/shell/frmAbout.h"

#include "app/screenkit/WindowSize.h"
#include "app/shell/Application.h"
#include "common/Clock.h"
#include "controls/hyperlink/HyperlinkLabel.h"
#include "controls/hyperlink/LinkOpener.h"

#include <QDir>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace Corbalt::Shell {

namespace {

QFrame *Line(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

// The product is dereferenced without a test, so the application must have one loaded before this
// is called. The picture's path is only put together here; whether the file can be read is settled
// when the dialog loads it.
AboutInfo AboutInfoOf(Application &application)
{
    AboutInfo info;
    const CProduct &product = *application.oQZV().Product();
    info.productName = product.Name();
    info.description = product.Description();
    info.version = QStringLiteral(CORBALT_VERSION);
    // The built-in version stands unless the product carries its own numbers: Major 1, Minor 2 and
    // Revision 3 give "1.2.3". The main menu's VersionText follows the same rule, so a change here
    // belongs there too.
    if (const auto &app = product.AppInfo())
        info.version = QStringLiteral("%1.%2.%3").arg(app->Major).arg(app->Minor).arg(app->Revision);
    info.dataSource = application.sDataPath;
    info.companyName = product.Company().Name();
    info.webSite = product.WebSite();
    info.emailGeneral = product.EmailGeneral();
    info.pictureFile = QDir(application.ProgramFolder()).filePath(QStringLiteral("Graphics/Corbalt_About.bmp"));
    return info;
}

QString frmAbout::CopyrightText()
{
    // The closing space is needed: the company link follows directly, in a row laid out without
    // spacing.
    return QStringLiteral("Copyright © 2003-%1 ").arg(Clock::Now().date().year());
}

frmAbout::frmAbout(const AboutInfo &info, QWidget *parent)
    : QDialog(parent)
    , m_imgImage(new QLabel(this))
    , m_lblTitle(new QLabel(this))
    , m_lblVersion(new QLabel(this))
    , m_txtDescription(new QTextEdit(this))
    , m_lblCompanyInfo(new QLabel(this))
    , m_hlInternet(new Controls::HyperlinkLabel(this))
    , m_hlEmail(new Controls::HyperlinkLabel(this))
{
    setObjectName(QStringLiteral("frmAbout"));
    m_imgImage->setObjectName(QStringLiteral("imgImage"));
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_lblVersion->setObjectName(QStringLiteral("lblVersion"));
    m_txtDescription->setObjectName(QStringLiteral("txtDescription"));
    m_lblCompanyInfo->setObjectName(QStringLiteral("lblCompanyInfo"));
    m_hlInternet->setObjectName(QStringLiteral("hlInternet"));
    m_hlEmail->setObjectName(QStringLiteral("hlEmail"));
    setModal(true);

    setWindowTitle(QStringLiteral("About ") + info.productName);
    m_txtDescription->setReadOnly(true);
    // Set as plain text, so markup characters in the description or the path appear as typed.
    m_txtDescription->setPlainText(info.description + QStringLiteral("\r\n\r\nData Source: ") + info.dataSource);
    m_lblVersion->setText(QStringLiteral("Version ") + info.version);
    QFont titleFont = m_lblTitle->font();
    // Scaled from the label's own font, so a 10 point default gives an 18 point title.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.8);
    titleFont.setBold(true);
    m_lblTitle->setFont(titleFont);
    m_lblTitle->setText(info.productName);
    // The label ends where its text ends, so that the company link continues the line.
    m_lblCompanyInfo->setText(CopyrightText());
    // Measured after the text is set and with the label's current font; a later change of either
    // would need a new width.
    m_lblCompanyInfo->setFixedWidth(QFontMetrics(m_lblCompanyInfo->font()).horizontalAdvance(m_lblCompanyInfo->text()));
    m_hlInternet->SetCaption(info.companyName);
    m_hlInternet->SetHyperlink(info.webSite);
    m_hlEmail->SetCaption(info.emailGeneral);
    m_hlEmail->SetHyperlink(info.emailGeneral);
    // The links size themselves to their captions; the layout keeps that size.
    m_hlInternet->setFixedSize(m_hlInternet->size());
    m_hlEmail->setFixedSize(m_hlEmail->size());
    // A missing or unreadable picture leaves the image empty.
    QPixmap picture;
    if (picture.load(info.pictureFile))
        m_imgImage->setPixmap(picture);

    // The handler answers through the reference: true tells the control to open the address it
    // holds.
    connect(m_hlInternet, &Controls::HyperlinkLabel::Click, this,
            [](const QString &, bool &openHyperlink) { openHyperlink = true; });
    connect(m_hlEmail, &Controls::HyperlinkLabel::Click, this, &frmAbout::hlEmail_Click);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QGridLayout(this);
    // The picture spans the three rows of title, version and description in the left column; the
    // rules in rows 3 and 6 cross both columns.
    layout->addWidget(m_imgImage, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(m_lblTitle, 0, 1);
    layout->addWidget(m_lblVersion, 1, 1);
    layout->addWidget(m_txtDescription, 2, 1);
    layout->addWidget(Line(this), 3, 0, 1, 2);
    auto *copyright = new QHBoxLayout;
    copyright->setSpacing(0);
    copyright->addWidget(m_lblCompanyInfo);
    copyright->addWidget(m_hlInternet);
    copyright->addStretch();
    layout->addLayout(copyright, 4, 1);
    auto *mail = new QHBoxLayout;
    auto *prompt = new QLabel(QStringLiteral("Email:"), this);
    prompt->setObjectName(QStringLiteral("Label1"));
    mail->addWidget(prompt);
    mail->addWidget(m_hlEmail);
    mail->addStretch();
    layout->addLayout(mail, 5, 1);
    layout->addWidget(Line(this), 6, 0, 1, 2);
    layout->addWidget(ok, 7, 1, Qt::AlignRight);
    // Comes last, because the size is worked out from the layout and every widget must be in it by
    // then.
    ScreenKit::SizeFromLayout(*this, QSize(7800, 5400));
}

// The bare address is no link the desktop can open: it goes out as a mail link, once.
void frmAbout::hlEmail_Click(const QString &hyperlink, bool &openHyperlink)
{
    openHyperlink = false;
    Controls::OpenLink(QStringLiteral("mailto:") + hyperlink);
}

} // namespace Corbalt::Shell
