// Not a window: the downloads' headless reading progress; a screen shows it through WebProgressView.
#pragma once

#include "business/weblines/WebProgress.h"

#include <QObject>
#include <QTimer>

namespace Corbalt {

// The "Downloading..." progress the downloads report while they read what they fetched, under the
// name the downloads call it by. Readers call Timer_Timer once per item, which moves the bar and
// lets pending events run.
class frmStatus final : public QObject
{
    Q_OBJECT
public:
    static constexpr int kProgressMaximum = 50;
    static constexpr int kTimerIntervalMs = 25;

    explicit frmStatus(QObject *parent = nullptr);

    // The library's one reading progress, shared by every download class.
    static frmStatus &Default();

    bool ShowProgress() const { return m_showProgress; }
    void SetShowProgress(bool show) { m_showProgress = show; }
    bool Silent() const { return m_silent; }
    void SetSilent(bool silent) { m_silent = silent; }

    void Load();
    void Unload(); // Silent goes back to False
    bool IsLoaded() const { return m_loaded; }
    void Show();
    void Hide();
    bool IsVisible() const { return m_visible; }
    // The window's own timer; switching it loads the window.
    void SetTimerEnabled(bool enabled);
    bool TimerEnabled() const { return m_timerEnabled; }

    // The window's caption and labels; a shown window takes them at its next Refresh.
    void SetCaption(const QString &caption) { m_text.caption = caption; }
    void SetHeaderText(const QString &text) { m_text.header = text; }
    void SetRecordText(const QString &text) { m_text.record = text; }
    void Refresh();

    void Timer_Timer();
    int ProgressValue() const { return m_progress; }
    const WebProgressView::WindowText &Text() const { return m_text; }

private:
    void updateTimer();

    bool m_showProgress = false;
    bool m_silent = false;
    bool m_loaded = false;
    bool m_visible = false;
    bool m_timerEnabled = true;
    bool m_timerArmed = false; // the load step gave the timer its interval
    int m_progress = 0;
    WebProgressView::WindowText m_text;
    QTimer m_timer;
};

} // namespace Corbalt
