#pragma once

#include "dbtools/schema/Migrations.h"
#include "platform/recordset/Connection.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace Corbalt::Loader {

// The script sections of an update's Install.ini, run in their fixed order on one database:
// "[Delete Records]", "[Drop Table]", "[Create Table]", "[Alter Table]", "[Insert Records]",
// "[Update Records]", "[Alter Stored Procedure]", "[Alter View]", each naming its script files
// in "Scripts" (separated by ";"). Each section has its rule for what its statements look like
// and which errors it lets pass: "already exists" where a section allows it, nothing else. Neither
// back-end alters a view's query or a routine's body, so "ALTER VIEW v AS ..." makes the view
// again and "ALTER PROCEDURE p(...) ... AS" replaces the routine; another ALTER of a missing
// object is tried once as CREATE.
//
// The whole run is one transaction, and each statement a savepoint inside it: a tolerated error
// (an object that already exists) or the ALTER-to-CREATE retry leaves the rest standing, and a
// failing section rolls every section back, so the database is never left half-changed. Before
// the run commits, each trigger of the database's version that a script dropped with its table is
// made again and every setup mark moves, so that every connection reads the setup anew.
class ModificationScripts
{
public:
    // folder: where the scripts are, each first in the back-end's own folder beside it
    // ("postgres/", "sqlite/").
    ModificationScripts(QString folder, QString installIni, Platform::Connection target,
                        Schema::Database database = Schema::Database::Product);

    // True when every section ran; otherwise the failure was shown and nothing stays changed.
    // A missing Install.ini is raised.
    bool Run();

    // The script file a name of "Scripts" stands for.
    QString ScriptPath(const QString &name) const;
    // Reads one script into its statements (split where the SQL ends them: never inside a text,
    // a comment or a function body); false with the error's text when it cannot be read.
    bool ReadScriptFile(const QString &path, QStringList &statements, QString &error) const;

private:
    enum class Rule { Keyword, FirstStatement, Insert, Update };
    struct Section
    {
        QString name;    // without brackets
        QString keyword; // what a statement (Keyword) or a file's first statement (FirstStatement) begins with
        Rule rule;
    };
    bool runSection(const Section &section);
    // Runs one script file of a section; an error text stops the section.
    bool runFile(const Section &section, const QString &name, const QStringList &statements, QString &error);
    bool runInsertFile(const QString &name, const QStringList &statements, QString &error);
    bool runUpdateFile(const QString &name, const QStringList &statements, QString &error);
    // Runs a statement inside a savepoint; a failure is undone to it and raised.
    void execute(const QString &sql) const;
    bool exists(const QString &select) const;
    // "[Alter View]", "[Alter Stored Procedure]": runs a new definition of a view or routine;
    // false for any other statement.
    bool redefine(const QString &statement) const;
    // "[Create Table]": a table marked "*" is dropped first.
    void dropTableBeforeCreate(const QString &statement) const;
    // The run's boxes wait until its transaction has ended (another computer's save would wait
    // on a box left standing): say gathers them, showBoxes shows them once none is open.
    void say(const QString &text, int style, const QString &title);
    void showBoxes();

    QString m_folder;
    QString m_installIni;
    Platform::Connection m_target;
    Schema::Database m_database;
    struct Box
    {
        QString text;
        int style = 0;
        QString title;
    };
    std::vector<Box> m_boxes;
};

} // namespace Corbalt::Loader
