// Not a window: the downloads' headless reading progress (see frmStatus.h).
#include "business/weblines/frmStatus.h"

#include <QCoreApplication>

namespace Corbalt {

frmStatus::frmStatus(QObject *parent) : QObject(parent)
{
    m_timer.setInterval(kTimerIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &frmStatus::Timer_Timer);
}

frmStatus &frmStatus::Default()
{
    // Kept to the end of the process: the network and timer objects must not outlive the
    // application object in a static destructor.
    static auto *instance = new frmStatus();
    return *instance;
}

void frmStatus::Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    if (m_showProgress) {
        m_text = {QStringLiteral("Downloading"), QStringLiteral("Downloading..."), QString()};
        m_progress = 0;
        m_timerArmed = !m_silent;
    }
    updateTimer();
}

void frmStatus::Unload()
{
    Hide();
    m_loaded = false;
    m_silent = false;
    m_timerArmed = false;
    updateTimer();
}

void frmStatus::Show()
{
    Load();
    if (m_visible || m_silent)
        return;
    m_visible = true;
    WebProgress().ShowStatus(m_text);
    WebProgress().SetStatusProgress(m_progress, kProgressMaximum);
}

void frmStatus::Hide()
{
    if (!m_visible)
        return;
    m_visible = false;
    WebProgress().HideStatus();
}

void frmStatus::Refresh()
{
    if (m_visible)
        WebProgress().ShowStatus(m_text);
}

void frmStatus::SetTimerEnabled(bool enabled)
{
    m_timerEnabled = enabled;
    Load();
    updateTimer();
}

void frmStatus::updateTimer()
{
    if (m_loaded && m_timerEnabled && m_timerArmed)
        m_timer.start();
    else
        m_timer.stop();
}

void frmStatus::Timer_Timer()
{
    if (m_silent)
        return;
    Show();
    if (m_showProgress) {
        m_progress = (m_progress + 1) % kProgressMaximum;
        WebProgress().SetStatusProgress(m_progress, kProgressMaximum);
    }
    // Long reads call this once per item, which keeps the screens answering.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace Corbalt
