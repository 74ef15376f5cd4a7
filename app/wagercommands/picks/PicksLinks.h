#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class QWidget;

// What the wager entry screen's commands reach outside the screen: the installation it runs in,
// the wager search screen and the wager result window. The result window does nothing until it
// exists; the commands link the search screen themselves (tests hand in their own).
namespace Corbalt::WagerCommands {

struct PicksEnvironment
{
    std::function<bool()> multiUser;   // users log in and hold rights through roles
    std::function<bool()> fullAccess;  // every right granted
    std::function<QString()> programFolder;
    // Whether a file exists, and whether a process of an executable name runs (names compared
    // without regard to case).
    std::function<bool(const QString &path)> fileExists;
    std::function<bool(const QString &exeName)> processRunning;
    std::function<void(QWidget &parent)> showAbout;
    // Whether this user may handle the player (and, for a stored wager, its original player; -99
    // for none). Refused when null for a user tied to a player.
    std::function<bool(qint32 currentPlayerID, qint32 origPlayerID)> userMatchesPlayer;
    QString productName; // the title of plain messages
};

// The open wager search screen, as the entry screen refreshes it.
class IWagerSearchLink
{
public:
    virtual ~IWagerSearchLink() = default;
    // True lets go of the search screen's resize anchoring, false sets it up again.
    virtual void AnchorControls(bool bRelease) = 0;
    // After a save: a search that lists rows reads them again and goes back to the row of the
    // wager number it was on.
    virtual void RefreshAfterSave() = 0;
};

// The modal result window of one wager.
class IWagerResultWindow
{
public:
    virtual ~IWagerResultWindow() = default;
    // bFromSave: opened by a save rather than the result button.
    virtual void DisplayWagerResult(qint32 lWagerID, bool bFromSave) = 0;
};

// Until the search screen and the result window are built: nothing to refresh or show.
class NoWagerSearch final : public IWagerSearchLink
{
public:
    void AnchorControls(bool) override {}
    void RefreshAfterSave() override {}
};

class NoResultWindow final : public IWagerResultWindow
{
public:
    void DisplayWagerResult(qint32, bool) override {}
};

} // namespace Corbalt::WagerCommands
