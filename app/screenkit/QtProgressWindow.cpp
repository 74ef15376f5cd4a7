/*
 * Shows the progress of work that runs on the window's own thread. Start opens the window and sets
 * the wait pointer, SetValue and SetCaption update it, and Finish closes it; each change is
 * painted at once through repaintNow. Every Start needs one Finish, because Qt stacks override
 * cursors.
 */
#include "app/screenkit/QtProgressWindow.h"

#include "app/screenkit/WindowSize.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace Corbalt::ScreenKit {

QtProgressWindow::QtProgressWindow(QWidget *parent)
    : QDialog(parent)
    , m_message(new QLabel(this))
    , m_wait(new QLabel(QStringLiteral("Please Wait..."), this))
    , m_bar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("frmMessage"));
    m_message->setObjectName(QStringLiteral("lblMessage"));
    m_wait->setObjectName(QStringLiteral("lblWait"));
    QFont bold = m_message->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.5);
    m_message->setFont(bold);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addWidget(m_bar);
    layout->addWidget(m_wait);
    setModal(false);
    SizeFromLayout(*this, QSize(5955, 2025));
}

void QtProgressWindow::Start(const QString &caption, int maximum)
{
    setWindowTitle(caption);
    m_message->clear();
    // With no known maximum the bar is hidden; a QProgressBar with the range 0 to 0 would show a
    // busy animation instead.
    m_bar->setVisible(maximum > 0);
    m_bar->setRange(0, std::max(0, maximum));
    m_bar->setValue(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    show();
    repaintNow();
}

void QtProgressWindow::SetValue(int value)
{
    m_bar->setValue(value);
    repaintNow();
}

void QtProgressWindow::SetCaption(const QString &caption)
{
    // Changes the message inside the window; the title stays as Start set it.
    m_message->setText(caption);
    repaintNow();
}

void QtProgressWindow::Finish()
{
    hide();
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// Clicks and keys stay queued meanwhile, but timers and other events do run inside this call.
void QtProgressWindow::repaintNow()
{
    // The work runs on this thread: paint now, or the window stays blank until it is over.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
}

} // namespace Corbalt::ScreenKit
