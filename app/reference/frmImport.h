#pragma once

#include "business/datacore/CEnum.h"
#include "platform/recordset/Connection.h"

#include <QDate>
#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace Corbalt {
class CWebSchedule;
}

namespace Corbalt::Reference {

// Adds a season's games from the web: set up, it asks the sport's schedule sites which dates they
// offer; the user picks one (and for a season by weeks the week the games go into) and imports it.
// Each import ends in a message: up to date, no games, or the games added and the problems met.
// While more than one date is offered and MultipleDownloads is set, the dialog stays for the next
// date and the opener's schedule is read again after each import.
class frmImport final : public QDialog
{
    Q_OBJECT

public:
    explicit frmImport(const Platform::Connection &connection, QWidget *parent = nullptr);
    ~frmImport() override;

    // Set by the opener.
    qint32 SeasonID = 0;
    bool MultipleDownloads = true;
    // Read by the opener after the dialog has closed.
    QDate GameDate;
    QString GameWeek;
    bool GamesAdded = false;

    // Selects the season by its text ("2026 NFL Football") and locks the list.
    void SelectSeason(const QString &seasonText);
    // The opener's schedule read again after an import that leaves the dialog open.
    void SetOnImported(std::function<void()> imported) { m_onImported = std::move(imported); }
    // How a download runs: the download object's own GetSchedule unless given (tests raise its
    // DownloadComplete themselves).
    using Download = std::function<void(CWebSchedule &web)>;
    void SetDownload(Download download) { m_download = std::move(download); }
    // How the result window is shown: the program's message window unless given.
    using MessageWindow = std::function<void(const QString &caption, const QString &text, int style)>;
    void SetMessageWindow(MessageWindow show) { m_showMessage = std::move(show); }

    // Fetches the offered dates and lays the dialog out; true when there is a date to import.
    bool SetupForm();
    void cmdImport_Click();
    bool WeekMode() const { return m_weekMode; }

    CWebSchedule &oWeb() { return *m_web; }
    QComboBox *cboSeason() const { return m_cboSeason; }
    QComboBox *cboGameDate() const { return m_cboGameDate; }
    QComboBox *cboWeek() const { return m_cboWeek; }
    QLabel *lblWeekMsg() const { return m_lblWeekMsg; }
    QPushButton *cmdImport() const { return m_cmdImport; }
    QPushButton *cmdCancel() const { return m_cmdCancel; }

    // The text of the result window: a heading, a rule and the items as a bullet list.
    static QString Block(const QString &heading, const QStringList &items);
    // An offered date's text ("January 05, 2027") as a date, English month names whatever the
    // locale; an invalid date when it is none.
    static QDate OfferedDate(const QString &text);

    void done(int result) override;

private:
    void DownloadComplete(WebScheduleResultType result);
    void runDownload();

    Platform::Connection m_connection;
    std::unique_ptr<CWebSchedule> m_web;
    Download m_download;
    MessageWindow m_showMessage;
    std::function<void()> m_onImported;
    bool m_weekMode = false;
    QComboBox *m_cboSeason = nullptr;
    QComboBox *m_cboGameDate = nullptr;
    QComboBox *m_cboWeek = nullptr;
    QLabel *m_lblWeek = nullptr;
    QLabel *m_lblWeekMsg = nullptr;
    QPushButton *m_cmdImport = nullptr;
    QPushButton *m_cmdCancel = nullptr;
};

} // namespace Corbalt::Reference
