/*
 * Builds and drives the small window that shows which step of a load is under way. The constructor
 * creates and styles the labels, then ArrangeProgressWindow settles whether the special logo is
 * used, picks one of two grid arrangements from its height, and sizes and centres the window.
 * After that only the step text and the visibility change, through the StepView overrides. m_logo
 * starts as the caller's wish and ends as what is shown.
 */
#include "dbtools/loader/frmLoadCorbalt.h"

#include "app/screenkit/Icons.h"
#include "app/screenkit/WindowSize.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QScreen>

namespace Corbalt::Loader {

namespace {

// A logo at least this high (1100 twips) has the texts as one block centred beside it; a lower
// one has the title beside it and the line and texts under it.
constexpr int kTallLogoPixels = 1100 / 15;
// The window's inner area as designed, in twips.
const QSize kDesignTwips(5775, 1635);

} // namespace

// ArrangeProgressWindow has to come last, because it lays out labels whose fonts and sizes are set
// here, and run once only, because it gives the window its layout.
frmLoadCorbalt::frmLoadCorbalt(const QString &productName, const QString &folder, bool bLogo, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_logo(bLogo)
    , picLogo(new QLabel(this))
    , picSpecialLogo(new QLabel(this))
    , lblTitle(new QLabel(this))
    , Line1(new QFrame(this))
    , lblMessage(new QLabel(this))
    , lblWait(new QLabel(QStringLiteral("Please Wait..."), this))
{
    setObjectName(QStringLiteral("frmLoadCorbalt"));
    // QtLoadDialogs finds this label by its object name to copy the icon into the options dialog,
    // so the string must match there.
    picLogo->setObjectName(QStringLiteral("picLogo"));
    picSpecialLogo->setObjectName(QStringLiteral("picSpecialLogo"));
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    Line1->setObjectName(QStringLiteral("Line1"));
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblWait->setObjectName(QStringLiteral("lblWait"));

    picLogo->setPixmap(ScreenKit::Icon(QStringLiteral("database")).pixmap(32, 32));
    picLogo->setFixedSize(600 / 15, 540 / 15);
    picLogo->setAlignment(Qt::AlignCenter);
    picSpecialLogo->setFixedSize(615 / 15, 555 / 15);
    picSpecialLogo->hide();

    QFont title(QStringLiteral("Arial"));
    title.setPointSizeF(15.75);
    title.setBold(true);
    title.setItalic(true);
    lblTitle->setFont(title);
    QPalette highlight = lblTitle->palette();
    highlight.setColor(QPalette::WindowText, highlight.color(QPalette::Highlight));
    lblTitle->setPalette(highlight);
    QFont bold = lblMessage->font();
    bold.setBold(true);
    lblMessage->setFont(bold);
    for (QLabel *label : {lblTitle, lblMessage, lblWait})
        label->setAlignment(Qt::AlignCenter);
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);

    ArrangeProgressWindow(productName, folder);
}

void frmLoadCorbalt::ArrangeProgressWindow(const QString &productName, const QString &folder)
{
    setWindowTitle(productName);
    lblTitle->setText(productName);
    lblMessage->setText(QStringLiteral("Analyzing Corbalt Data"));

    if (m_logo) {
        const QString file = QDir(folder).filePath(QStringLiteral("Logo.gif"));
        if (!QFileInfo::exists(file)) {
            m_logo = false;
        } else {
            // A file that is there but cannot be read leaves the place of the logo empty.
            QImageReader reader(file);
            const QImage image = reader.read();
            if (!image.isNull()) {
                picSpecialLogo->setPixmap(QPixmap::fromImage(image));
                // The label takes the picture's own size, which the choice of arrangement below
                // reads. Without a readable picture it keeps 41 by 37 pixels and counts as a low
                // logo.
                picSpecialLogo->setFixedSize(image.size());
            }
        }
    }

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 8);
    grid->setHorizontalSpacing(7);
    grid->setVerticalSpacing(8);
    QLabel *logo = picLogo;
    if (m_logo) {
        picLogo->hide();
        picSpecialLogo->show();
        logo = picSpecialLogo;
    }
    // The limit is 73 pixels after integer division. A logo 80 high spans all six rows, and the
    // equal stretch of rows 0 and 5 centres the texts beside it.
    if (m_logo && picSpecialLogo->height() >= kTallLogoPixels) {
        // The texts as one block centred on the logo's height, the line under the title only.
        grid->addWidget(logo, 0, 0, 6, 1, Qt::AlignTop);
        grid->setRowStretch(0, 1);
        grid->addWidget(lblTitle, 1, 1);
        grid->addWidget(Line1, 2, 1);
        grid->addWidget(lblMessage, 3, 1);
        grid->addWidget(lblWait, 4, 1);
        grid->setRowStretch(5, 1);
    } else {
        // The title centred beside the logo, the line under it across the window.
        grid->addWidget(logo, 0, 0, Qt::AlignTop);
        grid->addWidget(lblTitle, 0, 1, Qt::AlignVCenter);
        grid->addWidget(Line1, 1, 0, 1, 2);
        grid->addWidget(lblMessage, 2, 1);
        grid->addWidget(lblWait, 3, 1);
    }
    grid->setColumnStretch(1, 1);
    lblTitle->setMinimumWidth(4875 / 15);

    ScreenKit::SizeFromLayout(*this, kDesignTwips);
    setFixedSize(ScreenKit::FitLayoutToRoom(*this, kDesignTwips));
    if (const QScreen *screen = QApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // The size must be fixed before this, as the centring reads it: on a screen 1920 wide, a
        // window 385 wide starts 767 from the screen's left edge.
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

void frmLoadCorbalt::ShowStepMessage(const QString &message)
{
    lblMessage->setText(message);
    // setText only schedules a repaint, so pending events are run here to draw the text before the
    // caller goes on. Other waiting events are handled inside this call too.
    QApplication::processEvents();
}

void frmLoadCorbalt::HideWindow() { hide(); }

void frmLoadCorbalt::ShowWindow()
{
    show();
    QApplication::processEvents();
}

// Hides the window without destroying it, so it could be shown again; unlike HideWindow it also
// runs the pending events before returning.
void frmLoadCorbalt::CloseWindow()
{
    hide();
    QApplication::processEvents();
}

QString frmLoadCorbalt::Message() const { return lblMessage->text(); }

} // namespace Corbalt::Loader
