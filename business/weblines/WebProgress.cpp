/*
 * Keeps the one view that download progress goes to, with a do-nothing view standing in so that
 * callers need no null test.
 */
#include "business/weblines/WebProgress.h"

namespace Corbalt {

namespace {

class SilentView final : public WebProgressView
{
public:
    void ShowTransfer(const WindowText &, bool, std::function<void()>) override {}
    void SetTransferProgress(int, int) override {}
    void HideTransfer() override {}
    void ShowStatus(const WindowText &) override {}
    void SetStatusProgress(int, int) override {}
    void HideStatus() override {}
    void Notify(const QString &, const QString &) override {}
};

SilentView g_silent;
// Whoever installs a view must keep it alive until it is replaced or reset with nullptr.
WebProgressView *g_view = nullptr; // not owned

} // namespace

WebProgressView &WebProgress()
{
    return g_view ? *g_view : g_silent;
}

void SetWebProgressView(WebProgressView *view)
{
    g_view = view;
}

} // namespace Corbalt
