/*
 * Runs the script files that an Install.ini lists, section by section, against one database inside
 * a single outer transaction. Run drives runSection, which reads the file names, has each file
 * split into statements and hands them to the rule of its section. Database work of the scripts
 * goes through execute and exists, which nest a guard of their own. A failure travels up either as
 * an error text or as an exception; both end as a box that say gathers and showBoxes releases
 * after the outer guard is gone.
 */
#include "dbtools/loader/ModificationScripts.h"

#include "app/screenkit/MessageTexts.h"
#include "common/CCommon.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "dbtools/loader/CLoader.h"
#include "dbtools/schema/SqlScript.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/TransactionGuard.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace Corbalt::Loader {

using ScreenKit::kCrLf;
using Platform::DatabaseError;

namespace {

bool BeginsWith(const QString &statement, const QString &keyword)
{
    return statement.startsWith(keyword, Qt::CaseInsensitive);
}

QString Invalid(const QString &name) { return QStringLiteral("Invalid script: ") + name; }
// The number is the caller's loop index, which starts at zero: a wrong first statement is reported
// as "Statement 0".
QString InvalidAt(const QString &name, int number)
{
    return Invalid(name) + QStringLiteral(" -- Statement ") + QString::number(number);
}
QString EndReached(const QString &name) { return Invalid(name) + QStringLiteral(" -- EOF Reached"); }

bool Is(const DatabaseError &e, DatabaseError::Kind kind) { return e.kind() == kind; }

} // namespace

ModificationScripts::ModificationScripts(QString folder, QString installIni, Platform::Connection target,
                                         Schema::Database database)
    : m_folder(std::move(folder))
    , m_installIni(std::move(installIni))
    , m_target(std::move(target))
    , m_database(database)
{
}

bool ModificationScripts::Run()
{
    // The insert and update sections have no keyword because their readers sort statements by the
    // first six letters themselves. The order of the rows is the order of execution, so tables are
    // created and altered before records are put into them, and procedures and views come last.
    static const Section sections[] = {
        {QStringLiteral("Delete Records"), QStringLiteral("Delete"), Rule::Keyword},
        {QStringLiteral("Drop Table"), QStringLiteral("Drop Table"), Rule::Keyword},
        {QStringLiteral("Create Table"), QStringLiteral("CREATE TABLE"), Rule::FirstStatement},
        {QStringLiteral("Alter Table"), QStringLiteral("ALTER TABLE"), Rule::FirstStatement},
        {QStringLiteral("Insert Records"), QString(), Rule::Insert},
        {QStringLiteral("Update Records"), QString(), Rule::Update},
        {QStringLiteral("Alter Stored Procedure"), QStringLiteral("ALTER PROCEDURE"), Rule::FirstStatement},
        {QStringLiteral("Alter View"), QStringLiteral("ALTER VIEW"), Rule::FirstStatement},
    };
    bool done = true;
    {
        // The braces around this guard matter: it is destroyed at the closing one, so an
        // uncommitted run is rolled back and the transaction closed before showBoxes looks at the
        // depth.
        Platform::TransactionGuard transaction(m_target);
        for (const Section &section : sections) {
            done = runSection(section);
            if (!done)
                break; // the guard rolls every section back
        }
        if (done) {
            try {
                // Still inside the transaction, so a trigger that cannot be made again undoes the
                // scripts too: the handler leaves without the commit and the guard rolls back.
                Schema::RestoreTriggers(m_target, m_database);
                transaction.Commit();
            } catch (const CorbaltError &e) {
                say(e.Description(), MsgBox::Critical, ErrorTitle(e));
                done = false;
            }
        }
    }
    showBoxes();
    return done;
}

void ModificationScripts::say(const QString &text, int style, const QString &title)
{
    m_boxes.push_back({text, style, title});
}

void ModificationScripts::showBoxes()
{
    // Only once no write of the run holds the database: another computer saves while a box stands.
    if (m_target.TransactionDepth() > 0)
        return;
    std::vector<Box> boxes;
    // The list is emptied before the first box opens, so a call that arrives while a box stands
    // does not show the same boxes twice.
    boxes.swap(m_boxes);
    for (const Box &box : boxes)
        Prompts().Show(box.text, box.style, box.title);
}

QString ModificationScripts::ScriptPath(const QString &name) const
{
    const QDir folder(m_folder);
    const QString own = m_target.backend() == Platform::Backend::PostgreSQL ? QStringLiteral("postgres")
                                                                             : QStringLiteral("sqlite");
    // For "a.sql" on SQLite this is "sqlite/a.sql" in the script folder. When no such file exists
    // the result is "a.sql" in the folder itself, unchecked here: ReadScriptFile reports it if it
    // is missing.
    const QString backendPath = folder.filePath(own + QLatin1Char('/') + name);
    if (!name.isEmpty() && QFileInfo(backendPath).isFile())
        return backendPath;
    return folder.path() + QLatin1Char('/') + name;
}

bool ModificationScripts::ReadScriptFile(const QString &path, QStringList &statements, QString &error) const
{
    statements.clear();
    if (!CCommon().FileExists(path)) {
        error = QStringLiteral("Could not find script: ") + QDir::toNativeSeparators(path);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString() + kCrLf + kCrLf + QStringLiteral("Script: ") + QDir::toNativeSeparators(path);
        return false;
    }
    statements = Schema::SplitSqlScript(QString::fromUtf8(file.readAll()));
    return true;
}

bool ModificationScripts::runSection(const Section &section)
{
    // This read stands outside the try block, so an error it raises leaves Run as an exception,
    // rolling back the sections before it, instead of becoming a box.
    const QString value =
        CCommon().ReadINI(m_installIni, QLatin1Char('[') + section.name + QLatin1Char(']'), QStringLiteral("Scripts"));
    // A section that names no scripts counts as done, so an Install.ini needs to list just the
    // sections it uses.
    if (value.trimmed().isEmpty())
        return true;
    QString error;
    try {
        // The parts are used as written, blanks and empty parts included. The first file that
        // fails ends the loop; what earlier files changed is undone by the guard in Run.
        for (const QString &name : value.split(QLatin1Char(';'))) {
            QStringList statements;
            if (!ReadScriptFile(ScriptPath(name), statements, error) || !runFile(section, name, statements, error))
                break;
        }
    } catch (const CorbaltError &e) {
        // A raised error keeps its own title and the critical style, while a script that breaks a
        // rule gets the common title further down.
        say(e.Description(), MsgBox::Critical, ErrorTitle(e));
        return false;
    }
    // The text is the sole sign of failure after the loop. A reader or rule that returns false
    // must therefore fill it, or the section would count as done.
    if (error.isEmpty())
        return true;
    say(error, MsgBox::Exclamation | MsgBox::OKOnly, kModificationsFailedTitle);
    return false;
}

bool ModificationScripts::runFile(const Section &section, const QString &name, const QStringList &statements,
                                  QString &error)
{
    switch (section.rule) {
    case Rule::Insert:
        return runInsertFile(name, statements, error);
    case Rule::Update:
        return runUpdateFile(name, statements, error);
    case Rule::Keyword:
        // Each statement is tested just before it runs, so statements ahead of a wrong one have
        // already been executed and depend on the rollback in Run. A file without statements
        // passes here, whereas the first-statement rule refuses it.
        for (int i = 0; i < statements.size(); ++i) {
            if (!BeginsWith(statements[i], section.keyword)) {
                error = InvalidAt(name, i);
                return false;
            }
            execute(statements[i]);
        }
        return true;
    case Rule::FirstStatement:
        break;
    }
    // One test per file, on its first statement; after it every statement runs as written.
    if (statements.isEmpty() || !BeginsWith(statements.first(), section.keyword)) {
        error = Invalid(name);
        return false;
    }
    // Four sections share this rule, so the name tells which extra treatment applies: the drop
    // mark and the skipped file for tables, the skipped statement for alterations, the
    // redefinition for procedures and views.
    const bool createTable = section.name == QLatin1String("Create Table");
    const bool alterTable = section.name == QLatin1String("Alter Table");
    for (int i = 0; i < statements.size(); ++i) {
        QString statement = statements[i];
        if (createTable && i == 0) {
            // Must come before the star is blanked, since the star is what tells it to drop.
            // "CREATE TABLE " has 13 characters, so index 13 is where the star stands in "CREATE
            // TABLE *Foo (", which then runs as "CREATE TABLE  Foo (".
            dropTableBeforeCreate(statement);
            if (statement.size() > 13 && statement.at(13) == QLatin1Char('*'))
                statement[13] = QLatin1Char(' ');
        }
        // A true result means the definition has already been executed in another form, so the
        // statement itself must not run as well.
        if (!createTable && !alterTable && redefine(statement))
            continue;
        try {
            execute(statement);
        } catch (const DatabaseError &e) {
            if (Is(e, DatabaseError::Kind::AlreadyExists) && createTable)
                return true; // the table is there: the rest of this file is skipped
            if (Is(e, DatabaseError::Kind::AlreadyExists) && alterTable)
                continue;    // the column or key is there
            // The failed statement was undone by the guard inside execute, which leaves the
            // transaction usable for a second try. "ALTER" has five letters, so "ALTER VIEW v" is
            // retried as "CREATE VIEW v". Other errors, and a failing retry, go up to runSection.
            if (createTable || alterTable || !Is(e, DatabaseError::Kind::NoSuchObject) ||
                !BeginsWith(statement, QStringLiteral("ALTER")))
                throw;
            // A procedure or view that is not there yet is created instead, once.
            execute(QStringLiteral("CREATE") + statement.mid(5));
        }
    }
    return true;
}

// Rewrites a statement instead of running it when its pattern matches. "ALTER VIEW v AS SELECT 1"
// becomes a drop and "CREATE VIEW v AS SELECT 1"; "ALTER VIEW v RENAME TO w" has no AS behind the
// name and is left to the caller.
bool ModificationScripts::redefine(const QString &statement) const
{
    // Neither back-end alters a view's query or a routine's body: the view is made again, the
    // routine replaced. Other ALTER statements (a rename, an owner) run as written.
    static const QRegularExpression view(
        QStringLiteral("^ALTER\\s+VIEW\\s+([A-Za-z_][A-Za-z0-9_]*(?:\\.[A-Za-z_][A-Za-z0-9_]*)?)\\s*(?:\\([^)]*\\)\\s*)?AS\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // Requires a parameter list followed by RETURNS, LANGUAGE or AS, which is what separates a new
    // body from a statement such as "ALTER FUNCTION f(integer) OWNER TO x".
    static const QRegularExpression routine(
        QStringLiteral("^ALTER\\s+(?:PROCEDURE|FUNCTION)\\s+[A-Za-z_][A-Za-z0-9_.]*\\s*\\([^)]*\\)\\s*(?:RETURNS|LANGUAGE|AS)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch isView = view.match(statement);
    if (isView.hasMatch()) {
        // The captured name can go into the text because the pattern admits nothing but letters,
        // digits, underscores and one dot. The drop and the create share the run's transaction, so
        // a failing create brings the old view back with the rollback.
        execute(QStringLiteral("DROP VIEW IF EXISTS ") + isView.captured(1));
        execute(QStringLiteral("CREATE") + statement.mid(5));
        return true;
    }
    if (routine.match(statement).hasMatch()) {
        execute(QStringLiteral("CREATE OR REPLACE") + statement.mid(5));
        return true;
    }
    return false;
}

// For "Create Table *Foo (ID" the part before the parenthesis is upper-cased to "CREATE TABLE *FOO
// ", loses the keyword and then the star, and "DROP TABLE FOO" runs. The upper-casing is needed
// because the keyword is removed by exact match.
void ModificationScripts::dropTableBeforeCreate(const QString &statement) const
{
    const qsizetype paren = statement.indexOf(QLatin1Char('('));
    if (paren < 0)
        return;
    QString name = statement.left(paren).toUpper();
    name.remove(QStringLiteral("CREATE TABLE"));
    name = name.trimmed();
    if (!name.startsWith(QLatin1Char('*')))
        return;
    name = name.mid(1).trimmed();
    // A table name cannot be bound: only a plain name is put into the statement.
    static const QRegularExpression plainName(QStringLiteral("^[A-Z_][A-Z0-9_]*(\\.[A-Z_][A-Z0-9_]*)?$"));
    if (!plainName.match(name).hasMatch())
        return;
    // A failing drop is undone to its own level inside execute, so the CREATE that follows can
    // still run in the same transaction.
    try {
        execute(QStringLiteral("DROP TABLE ") + name);
    } catch (const CorbaltError &) {
        // Not there yet: the CREATE makes it.
    }
}

// Collects one SELECT, one INSERT and one UPDATE, in whichever order they stand, then acts on the
// three. If the SELECT finds nothing the INSERT runs; otherwise the UPDATE runs, unless it begins
// with "UPDATE N/A", which means that an existing record stays as it is.
bool ModificationScripts::runInsertFile(const QString &name, const QStringList &statements, QString &error)
{
    QString select, insert, update;
    for (int i = 0; i < statements.size(); ++i) {
        const QString &statement = statements[i];
        const QString kind = statement.left(6).toUpper();
        QString *pending = kind == QLatin1String("SELECT") ? &select
            : kind == QLatin1String("INSERT")              ? &insert
            : kind == QLatin1String("UPDATE")              ? &update
                                                           : nullptr;
        if (!pending)
            continue;
        // A second statement of one kind before the set is complete means the file is out of step:
        // SELECT, SELECT stops with "Statement 1".
        if (!pending->isEmpty()) {
            error = InvalidAt(name, i);
            return false;
        }
        *pending = statement;
        if (select.isEmpty() || insert.isEmpty() || update.isEmpty())
            continue;
        if (!exists(select))
            execute(insert);
        else if (!BeginsWith(update, QStringLiteral("UPDATE N/A")))
            execute(update);
        select.clear();
        insert.clear();
        update.clear();
    }
    // Anything still pending at the end belongs to an incomplete set, and the file is refused
    // although its earlier sets have run.
    if (!select.isEmpty() || !insert.isEmpty() || !update.isEmpty()) {
        error = EndReached(name);
        return false;
    }
    return true;
}

// Works on pairs of a SELECT and an UPDATE in either order: the UPDATE runs if the SELECT finds
// something and is passed over if not. A "^" in the SELECT makes the record compulsory, so that
// not finding it is an error.
bool ModificationScripts::runUpdateFile(const QString &name, const QStringList &statements, QString &error)
{
    QString select, update;
    bool mustExist = false;
    for (int i = 0; i < statements.size(); ++i) {
        QString statement = statements[i];
        const QString kind = statement.left(6).toUpper();
        const bool isSelect = kind == QLatin1String("SELECT");
        if (!isSelect && kind != QLatin1String("UPDATE"))
            continue;
        QString &pending = isSelect ? select : update;
        if (!pending.isEmpty()) {
            error = InvalidAt(name, i);
            return false;
        }
        // The mark is no SQL and has to be taken out before the SELECT is executed.
        if (isSelect && statement.contains(QLatin1Char('^'))) {
            statement.remove(QLatin1Char('^'));
            mustExist = true;
        }
        pending = statement;
        if (select.isEmpty() || update.isEmpty())
            continue;
        if (exists(select)) {
            execute(update);
        } else if (mustExist) {
            error = QStringLiteral("Record to update not found.") + kCrLf + kCrLf + QStringLiteral("Script: ") + name +
                QStringLiteral(" -- Statement ") + QString::number(i);
            return false;
        }
        select.clear();
        update.clear();
        // The mark counts for its own pair; left set, it would make the next record compulsory
        // too.
        mustExist = false;
    }
    if (!select.isEmpty() || !update.isEmpty()) {
        error = EndReached(name);
        return false;
    }
    return true;
}

// Nests a guard in the run's transaction. If the command throws, the commit is not reached and the
// guard undoes this one statement, which is what lets callers tolerate an error and go on.
void ModificationScripts::execute(const QString &sql) const
{
    Platform::TransactionGuard statement(m_target);
    Platform::Command(m_target).Execute(sql, {}, QStringLiteral("Modify Database"));
    statement.Commit();
}

// Judges by the scalar value the SELECT gives, not by a row count, so a script's SELECT has to
// name a column that holds a value in the record it looks for.
bool ModificationScripts::exists(const QString &select) const
{
    Platform::TransactionGuard statement(m_target);
    const bool found = !Variant::IsEmpty(
        Platform::Command(m_target).ExecuteScalar(select, {}, QStringLiteral("Modify Database")));
    statement.Commit();
    return found;
}

} // namespace Corbalt::Loader
