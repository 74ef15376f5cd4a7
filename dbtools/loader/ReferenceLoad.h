#pragma once

#include "common/CorbaltError.h"
#include "dbtools/backup/DbMaintenance.h"
#include "dbtools/loader/CLoader.h"
#include "platform/recordset/Connection.h"

#include <QString>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace Corbalt {
class CSeason;
class CSport;
class WagerRemover;
} // namespace Corbalt

namespace Corbalt::Platform {
class Recordset;
}

namespace Corbalt::Loader {

// What the existing-data dialog shows: its texts with the item's name already put in.
struct OptionsQuestion
{
    QString caption;
    QString message;                // lblMessage
    std::array<QString, 3> options; // overwrite, rename (or update), leave
    QString sName;
    QString sOverwriteMsg;
    bool bRenamingAllowed = true;
    // When set, the overwrite's confirmation made when it is shown (what goes is counted then).
    std::function<QString()> overwriteMessage;
    QString OverwriteMessage() const { return overwriteMessage ? overwriteMessage() : sOverwriteMsg; }
};

// The dialog's answer: 0 overwrite (confirmed), 1 rename or update, 2 leave (also Cancel and
// the close box).
struct OptionsAnswer
{
    short OptionSelected = 2;
    QString sRename;
};

// The windows the load opens over its progress window: the existing-data dialog and the message
// window of the issues found. Tests answer them with a script.
class LoadDialogs
{
public:
    virtual ~LoadDialogs() = default;
    virtual OptionsAnswer AskOptions(const OptionsQuestion &question) = 0;
    virtual void ShowIssues(const QString &caption, const QString &text) = 0;
};

// The staging tables, in the order they are emptied and refilled.
inline const std::array<QString, 6> kStagingTables = {
    QStringLiteral("SportStaging"),  QStringLiteral("TeamStaging"),     QStringLiteral("TeamTranslateStaging"),
    QStringLiteral("SeasonStaging"), QStringLiteral("ScheduleStaging"), QStringLiteral("WebStaging")};

// The embedded book's staging database, beside Corbalt.db in its data folder.
inline const QString kStagingFile = QStringLiteral("Staging.db");

// The rule line of the load's reports: 68 macrons.
QString IssuesRuleLine();

// The dialog's texts for a sport ("NFL") and a season ("2030 NFL") the book has and edits itself;
// the load leads the overwrite's confirmation with its delete question (what goes of the wagers
// and what moves in each balance).
OptionsQuestion SportQuestion(const QString &sSport);
OptionsQuestion SeasonQuestion(const QString &sName);

// The reference-data load: the maker's sports, web sites, teams, translations, seasons and
// games, by name in the staging tables ("staging.<table>": a schema of the book on a server, the
// attached Staging.db on the embedded back-end), brought into the book. Every name reaches the
// statements bound.
//
// The whole load is one transaction and each unit of it (a step, a sport, a season's games) a
// savepoint inside it: a unit that fails is undone to its savepoint and marks the load failed,
// the later steps still run (so every problem is reported), and a failed load is rolled back as
// a whole, the staging rows included.
class ReferenceLoad
{
public:
    // stagingFile: the embedded book's Staging.db (attached before the load); empty on a server.
    // programTitle titles the load's boxes. None is owned.
    ReferenceLoad(LoaderSwitches switches, Backup::ProductDatabaseLink &product, CLoader &loader, StepView &view,
                  LoadDialogs &dialogs, QString stagingFile, QString programTitle);
    ~ReferenceLoad();
    ReferenceLoad(const ReferenceLoad &) = delete;
    ReferenceLoad &operator=(const ReferenceLoad &) = delete;

    // The selected steps in their fixed order under a restore point, then the commit, or the
    // rollback with "Fail.txt" and "Problems Encountered".
    void LoadData();

    // Asks about every staged sport and season the book has and edits itself, before the load's
    // write opens (no other computer waits on an open question); the load then does what was
    // answered, and refuses when the book changed since (a sport or season appeared, a wager of
    // one to be overwritten was added, paid or graded).
    void AskOverwrites();
    bool LoadSports();
    // The new sport's key; 0 after an error (shown, and the load failed).
    qint32 InsertSport(const QString &sSport, const Platform::Recordset &staged);
    bool LoadSportTeams(qint32 lSportID, const QString &sSport);
    bool LoadSportWebSites(qint32 lSportID, const QString &sSport);
    bool LoadWebSites();
    bool LoadTeams();
    bool LoadTeamTranslations();
    void DeleteStagingData(const QString &message);
    // Refills the staging tables from source tables of the same columns (named here in code,
    // never from outside); no switch runs it.
    bool FillStagingTables(const std::array<QString, 6> &sources);
    bool LoadSeasons();
    qint32 InsertSeason(const QString &sYear, qint32 lSportID, const Platform::Recordset &staged);
    bool LoadSchedule(qint32 lSeasonID, qint32 lSportID, const QString &sYear, const QString &sSport, qint16 weekly);

    bool LoadFailed() const { return bLoadFailed; }
    // The product connection with the staging tables reachable as "staging.<table>".
    void AttachStaging();

private:
    Platform::Connection connection() const;
    void fail() { bLoadFailed = true; }
    // The load's boxes wait until no write of the load holds the book (another computer's save
    // would wait on a box left standing): say and sayIssues gather them, showMessages shows them
    // once the outermost unit has ended, committed or rolled back.
    void say(const QString &text, int style, const QString &title);
    void sayIssues(const QString &caption, const QString &text);
    // A unit refused: its error, titled by the action refused, saying to run the load again.
    void refused(const CorbaltError &e);
    void showMessages();
    OptionsAnswer ask(const OptionsQuestion &question);
    // One unit of the load in a savepoint: its work stays when it returns (with its result) and
    // goes when it throws, which fails the load (after the error's box when tellError).
    bool inUnit(const std::function<bool()> &work, bool tellError = false);
    bool sportExists(const QString &name, qint32 &sportID, int &editable) const;
    void askSport(const QString &sSport);
    void askSeason(const QString &sYear, const QString &sSport);
    // The answer given for a sport or season found inside the write: raised (nothing loaded) when
    // it was not asked about, or was another row then.
    struct Answered
    {
        OptionsAnswer answer;
        qint32 existingID = 0;
        std::function<bool()> overwrite; // the delete the question named
    };
    const Answered &answered(const std::map<QString, Answered> &answers, const QString &name, qint32 existingID) const;

    LoaderSwitches m_switches;
    Backup::ProductDatabaseLink &m_product; // not owned
    CLoader &m_loader;                      // not owned
    StepView &m_view;                       // not owned
    LoadDialogs &m_dialogs;                 // not owned
    QString m_stagingFile;
    QString m_title;
    // The wager book, through which overwriting a sport or a season takes their wagers.
    std::unique_ptr<WagerRemover> m_wagerBook;
    std::unique_ptr<CSport> oSport;
    std::unique_ptr<CSeason> oSeason;
    // What was answered before the write, by the key of the sport's or season's name (NameKey).
    std::map<QString, Answered> m_sportAnswers;
    std::map<QString, Answered> m_seasonAnswers;
    struct Message
    {
        QString text;
        int style = 0;
        QString title;
        bool issues = false; // the issues window rather than a box
    };
    std::vector<Message> m_messages;
    QString sRestorePoint;
    bool bLoadFailed = false;
};

} // namespace Corbalt::Loader
