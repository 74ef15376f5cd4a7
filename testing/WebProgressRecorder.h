#pragma once

#include "business/weblines/WebProgress.h"

#include <QStringList>

namespace Corbalt::Testing {

// Records what the download windows would show, one line per call ("ShowTransfer|caption|
// header|record|bar", "HideTransfer", "Notify|title|message", ...), installs itself as the view
// for its life, and can close the transfer window as a user would once it has been shown.
class WebProgressRecorder final : public WebProgressView
{
public:
    WebProgressRecorder();
    ~WebProgressRecorder() override;

    // The next transfer window shown is closed by the user after this many progress steps.
    void CloseTransferAfter(int steps) { m_closeAfter = steps; }
    // The next transfer window shown is closed at the first progress step at which ready holds:
    // on a loaded machine a fixed count of steps may pass before the request reaches its server.
    void CloseTransferWhen(std::function<bool()> ready) { m_closeWhen = std::move(ready); }

    const QStringList &Calls() const { return m_calls; }
    // The calls whose name (the text before the first '|') is name.
    QStringList CallsNamed(const QString &name) const;
    const QList<int> &TransferValues() const { return m_transferValues; }
    const QList<int> &StatusValues() const { return m_statusValues; }
    bool TransferShown() const { return m_transferShown; }
    bool StatusShown() const { return m_statusShown; }

    void ShowTransfer(const WindowText &text, bool showBar, std::function<void()> onUserClose) override;
    void SetTransferProgress(int value, int maximum) override;
    void HideTransfer() override;
    void ShowStatus(const WindowText &text) override;
    void SetStatusProgress(int value, int maximum) override;
    void HideStatus() override;
    void Notify(const QString &message, const QString &title) override;

private:
    QStringList m_calls;
    QList<int> m_transferValues;
    QList<int> m_statusValues;
    std::function<void()> m_onClose;
    int m_closeAfter = -1;
    std::function<bool()> m_closeWhen;
    bool m_transferShown = false;
    bool m_statusShown = false;
};

} // namespace Corbalt::Testing
