#include "app/shell/QtNavigation.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QVBoxLayout>

namespace Corbalt::Shell {

namespace {

class MenuWindow final : public QMainWindow
{
public:
    explicit MenuWindow(std::function<void()> onClosed)
        : m_onClosed(std::move(onClosed))
    {
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // The exit sequence cannot be cancelled: it runs while the window goes.
        if (m_onClosed)
            m_onClosed();
        event->accept();
    }

private:
    std::function<void()> m_onClosed;
};

} // namespace

QtNavigation::QtNavigation(Display display)
    : m_display(display)
{
}

QtNavigation::~QtNavigation()
{
    delete m_main;
}

void QtNavigation::showMain()
{
    if (!m_main) {
        m_main = new MenuWindow([this] {
            if (m_onClosed)
                m_onClosed();
        });
        m_main->setObjectName(QStringLiteral("frmCorbalt"));
        m_main->setWindowTitle(QStringLiteral("Corbalt"));
        auto *centre = new QWidget(m_main);
        auto *layout = new QVBoxLayout(centre);
        m_date = new QLabel(centre);
        m_date->setObjectName(QStringLiteral("lblDate"));
        m_date->setText(QLocale(QLocale::English).toString(QDate::currentDate(), QStringLiteral("MMMM d, yyyy")));
        layout->addWidget(m_date, 0, Qt::AlignTop | Qt::AlignLeft);
        m_main->setCentralWidget(centre);
        m_main->resize(800, 600);
    }
    m_main->show();
}

// The login window is not built yet: the main window stands in for it.
void QtNavigation::ShowLogin() { showMain(); }
void QtNavigation::ShowMainMenu() { showMain(); }

// The time-zone window is not built yet; start-up goes on without it, as it does when the
// window fails.
void QtNavigation::ShowTimeZoneSetup() {}

void QtNavigation::StartUpFailed(const CorbaltError &e) { ReportStartUpError(e, m_display); }

void QtNavigation::ShowPackingNotice(const QString &text)
{
    if (!m_date)
        return;
    m_date->setText(text);
    m_date->setFixedWidth(QFontMetrics(m_date->font()).horizontalAdvance(text) + 2);
    m_main->repaint();
}

void QtNavigation::SetBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

} // namespace Corbalt::Shell
