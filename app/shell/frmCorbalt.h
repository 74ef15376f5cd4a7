#pragma once

#include "app/screenkit/Navigation.h"
#include "app/shell/ReportingProgram.h"
#include "app/shell/Switchboard.h"

#include <QPointer>

#include <functional>

class QLabel;

namespace Corbalt::Controls {
class HyperlinkLabel;
}

namespace Corbalt::Shell {

class Application;
class frmMaintenance;

// Above this many wagers in the book the main menu advises deleting old seasons.
inline constexpr qint64 kWagerCountAdviceLimit = 15000;
// The advice for a book of that many wagers; empty when none is due.
QString WagerCountAdvice(qint64 wagerCount, const QString &productName);

// The main menu: the daily screens behind their permissions, the reporting program, the
// maintenance menu, help and the about box. Closing it is the program's exit.
class frmCorbalt : public Switchboard
{
    Q_OBJECT

public:
    frmCorbalt(Application &application, ScreenKit::Navigation &navigation, QWidget *parent = nullptr);
    ~frmCorbalt() override;

    // Runs once when the menu goes: the exit sequence.
    void SetOnUnload(std::function<void()> onUnload) { m_onUnload = std::move(onUnload); }
    // How the reporting program is started; tests record instead.
    void SetProgramStarter(ProgramStarter starter) { m_starter = std::move(starter); }

    // Set-up and the housekeeping advice, before the menu is first shown.
    void Load();
    // A screen opened from the menu has closed: the menu comes back, or, while the exit flag
    // is set, the menu closes and the program ends.
    void ResumeMain();
    void SetupMainMenu();
    void CheckWagerCount();

    void cmdButton_Click(int index) override;
    void cmdAbout_Click();

    frmMaintenance *MaintenanceMenu() const;
    Controls::HyperlinkLabel *Links() const { return m_hlLinks; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void OpenScreen(ScreenKit::Navigation::Screen screen);
    void StartReports();

    Application &m_app;
    ScreenKit::Navigation &m_navigation;
    QLabel *m_imgImage;
    Controls::HyperlinkLabel *m_hlLinks;
    QPointer<frmMaintenance> m_maintenance;
    std::function<void()> m_onUnload;
    ProgramStarter m_starter;
    bool m_unloaded = false;
};

} // namespace Corbalt::Shell
