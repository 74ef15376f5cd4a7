/*
 * Stands in for the download windows in a test: each call of the view interface adds to a log, and
 * show and hide calls also switch flags the test can read. A test may arm a close beforehand, by
 * step count or by condition; the transfer methods then run the callback that ShowTransfer was
 * given, as if a user had closed the window.
 */
#include "testing/WebProgressRecorder.h"

namespace Corbalt::Testing {

WebProgressRecorder::WebProgressRecorder()
{
    SetWebProgressView(this);
}

WebProgressRecorder::~WebProgressRecorder()
{
    // Clears the view rather than restoring an earlier one, so recorders must not overlap.
    SetWebProgressView(nullptr);
}

QStringList WebProgressRecorder::CallsNamed(const QString &name) const
{
    QStringList calls;
    for (const QString &call : m_calls) {
        if (call.section(u'|', 0, 0) == name)
            calls.push_back(call);
    }
    return calls;
}

void WebProgressRecorder::ShowTransfer(const WindowText &text, bool showBar, std::function<void()> onUserClose)
{
    m_calls.push_back(QStringList{QStringLiteral("ShowTransfer"), text.caption, text.header, text.record,
                                  showBar ? QStringLiteral("bar") : QStringLiteral("no bar")}
                          .join(u'|'));
    m_transferShown = true;
    m_onClose = std::move(onUserClose);
    // A count of 0 closes the window as it opens, before a progress step.
    if (m_closeAfter == 0) {
        m_closeAfter = -1;
        m_calls.push_back(QStringLiteral("UserClose"));
        m_onClose();
    }
}

void WebProgressRecorder::SetTransferProgress(int value, int maximum)
{
    Q_UNUSED(maximum)
    m_transferValues.push_back(value);
    // With a count of 3, the third step brings it to 0 and closes.
    const bool due = (m_closeAfter > 0 && --m_closeAfter == 0) || (m_closeWhen && m_closeWhen());
    if (due && m_onClose) {
        // Both triggers are disarmed before the callback runs, so one arming gives one close.
        m_closeAfter = -1;
        m_closeWhen = nullptr;
        m_calls.push_back(QStringLiteral("UserClose"));
        m_onClose();
    }
}

void WebProgressRecorder::HideTransfer()
{
    m_calls.push_back(QStringLiteral("HideTransfer"));
    m_transferShown = false;
    m_onClose = nullptr;
}

void WebProgressRecorder::ShowStatus(const WindowText &text)
{
    m_calls.push_back(QStringList{QStringLiteral("ShowStatus"), text.caption, text.header, text.record}.join(u'|'));
    m_statusShown = true;
}

void WebProgressRecorder::SetStatusProgress(int value, int maximum)
{
    Q_UNUSED(maximum)
    m_statusValues.push_back(value);
}

void WebProgressRecorder::HideStatus()
{
    m_calls.push_back(QStringLiteral("HideStatus"));
    m_statusShown = false;
}

void WebProgressRecorder::Notify(const QString &message, const QString &title)
{
    m_calls.push_back(QStringLiteral("Notify|%1|%2").arg(title, message));
}

} // namespace Corbalt::Testing
