#pragma once

// The gallery's table: every built window of the program, each made by a factory on a demo book
// and pictured by the runner (Gallery.cpp). Each screen folder adds its windows through one
// function in a file of its own here (ShellEntries.cpp for app/shell, ...); a new screen folder
// adds one such function and one call in the runner.

#include "platform/recordset/Connection.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace Corbalt::ScreenKit {
class Navigation;
}
namespace Corbalt::Shell {
class Application;
}
namespace Corbalt::Testing {
class SmallBook;
}

namespace Corbalt::Gallery {

// What the windows are made on: the program started on an installation in a temporary folder,
// with the demo book (DemoBook.cpp) in its product database.
class Demo
{
public:
    virtual ~Demo() = default;

    virtual Shell::Application &application() = 0;
    // The same installation started again in multi-user mode, as the clerk "jdoe" whose role
    // grants Add Wagers and Reporting and whose login asks for his password; made on first need.
    virtual Shell::Application &multiUserApplication() = 0;
    // Opens no window: the gallery only looks. It enables the screens the program registers.
    virtual ScreenKit::Navigation &navigation() = 0;
    virtual const Platform::Connection &connection() = 0;
    virtual Testing::SmallBook &book() = 0;
    // A folder of the gallery's own for files a window reads.
    virtual QString folder() const = 0;

    // Keys of the demo book.
    int ann = 0;         // AnnL: contact data, limits, notes, wagers of every kind
    int season = 0;      // NFL by dates, with halves
    QList<int> games;    // the book's day, each with a full-game and a first-half line
};

// A window a factory made, with what it belongs to: a window of its own, or one that goes with
// its owner (the search window of a lookup box goes with the box).
class Window
{
public:
    template <class W>
    Window(std::unique_ptr<W> window) // NOLINT: every factory returns its window so
        : m_widget(window.get())
        , m_owner(std::move(window))
    {
    }
    Window(std::unique_ptr<QObject> owner, QWidget *window)
        : m_widget(window)
        , m_owner(std::move(owner))
    {
    }
    QWidget *widget() const { return m_widget; }

private:
    QWidget *m_widget;                // owned through m_owner
    std::unique_ptr<QObject> m_owner;
};

// A window to picture, as a user meets it: made (and set up) by its factory, then opened. A
// window that is shown modally opens through `open` (the runner pictures it while it waits and
// then closes it); the others are shown.
struct Entry
{
    using Factory = std::function<Window(Demo &)>;
    using Opener = std::function<void(QWidget &)>;

    QString name; // "<form>" or "<form>-<state>": the picture's file name
    Factory factory;
    Opener open;  // empty: show()
};

class Table
{
public:
    void Add(const QString &name, Entry::Factory factory, Entry::Opener open = {})
    {
        m_entries.append({name, std::move(factory), std::move(open)});
    }
    const QList<Entry> &Entries() const { return m_entries; }

private:
    QList<Entry> m_entries;
};

// The windows of each folder.
void AddShellEntries(Table &table);      // app/shell
void AddScreenKitEntries(Table &table);  // app/screenkit
void AddControlEntries(Table &table);    // controls/ and platform/grid
void AddPrintingEntries(Table &table);   // printing/
void AddWagerCommandsEntries(Table &table); // app/wagercommands
void AddLoaderEntries(Table &table);     // dbtools/loader
void AddWagerBoardEntries(Table &table); // app/wagerboard and platform/pickcontrols
void AddPlayersEntries(Table &table);    // app/players
void AddReportingEntries(Table &table);  // reporting/
void AddReferenceEntries(Table &table);  // app/reference
void AddCustomBetsEntries(Table &table); // app/custombets
void AddLinesEntries(Table &table);      // app/lines and the entry rows of platform/pickcontrols
void AddScoresEntries(Table &table);     // app/scores and the score rows of platform/pickcontrols
void AddSearchEntries(Table &table);     // app/search
void AddPaymentHistoryEntries(Table &table); // app/players/frmPaymentHistory

// The prompts a command shows, answered in turn by `answers` (then by each one's default
// button); the one at `which` as the program's prompt service shows it. Throws when the command
// asks fewer.
std::unique_ptr<QWidget> AskedBox(const std::function<void()> &command, int which = 0, QList<int> answers = {});

// A control in a window of its own, titled and named after it, of the given size.
std::unique_ptr<QWidget> ControlWindow(const QString &title, QWidget *control, const QSize &size);

// The question titled `title` that `step` asks through the prompt service, in the message box the
// program shows it in (opened modally: OpenQuestion). While the step runs, that question is kept
// and answered No; every other prompt is answered as the gallery answers it. A step that does not
// ask it throws.
std::unique_ptr<QWidget> AskedQuestion(const QString &title, const std::function<void()> &step);
void OpenQuestion(QWidget &box);

// Fills the demo book: players, a day of games with lines, custom bets and wagers of every kind,
// some graded, a role and a user.
void WriteDemoBook(Demo &demo);

} // namespace Corbalt::Gallery
