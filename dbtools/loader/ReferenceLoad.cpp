/*
 * Copies staged sports, teams, translations, web sites, seasons and games into the product
 * database. LoadData drives it: staging is attached, the questions about existing sports and
 * seasons are asked, and then the chosen steps run in one outer transaction, each nesting a guard
 * of its own. A step that fails calls fail(), and the outer transaction commits only while
 * bLoadFailed is unset. Messages are queued and released once no transaction is open. Names are
 * matched by NameKey in the program, and the identifiers found go back into the SQL as bound rows.
 */
#include "dbtools/loader/ReferenceLoad.h"

#include "app/screenkit/MessageTexts.h"
#include "business/reference/CSeason.h"
#include "business/reference/CSport.h"
#include "business/wagerbook/CWagers.h"
#include "common/Conversion.h"
#include "common/NameKey.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "dbtools/schema/Migrations.h"
#include "platform/recordset/BulkRows.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Recordset.h"
#include "platform/recordset/RowReader.h"
#include "platform/recordset/TransactionGuard.h"

#include <QDir>
#include <QHash>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <optional>
#include <set>

namespace Corbalt::Loader {

using Platform::Command;
using Platform::Recordset;
using Platform::TransactionGuard;
using ScreenKit::kCrLf;

namespace {

// Given as the source of the commands and errors below. The refused method uses an error's source
// as the title of its box, so an error raised with this one appears under "Load Data".
const QString kLoadSource = QStringLiteral("Load Data");

// A staged text: the field's text, a null giving "", without outer blanks.
QString StagedText(const Recordset &rs, const QString &column)
{
    return Variant::Text(rs.Value(column)).trimmed();
}

// A staged number: the numeric value of that text, 0 for none.
double StagedNumber(const Recordset &rs, const QString &column)
{
    return Conv::Val(StagedText(rs, column));
}

// The cast drops the fraction: a staged "2.9" gives 2. A double holds each qint32 value exactly,
// so nothing is lost on the way for whole numbers in that range.
qint32 StagedInt(const Recordset &rs, const QString &column)
{
    return static_cast<qint32>(StagedNumber(rs, column));
}

// A staged date for a date column: Null when the staging row has none or not a date, so that
// the insert refuses it by the column's rule rather than storing a made-up day.
QVariant StagedDate(const Recordset &rs, const QString &column)
{
    const QVariant value = rs.Value(column);
    if (value.typeId() == QMetaType::QDate)
        return value;
    const QString text = Variant::Text(value).trimmed();
    // An empty field raises an error here rather than giving Null. The callers evaluate this
    // inside a guarded unit, so the sentence reaches the user through refused and the load fails.
    if (text.isEmpty())
        throw CorbaltError(13, QStringLiteral("Insert Season"),
                           QStringLiteral("The season has no %1.").arg(column == QLatin1String("EndDate")
                                                                            ? QStringLiteral("end date")
                                                                            : QStringLiteral("start date")));
    return Conv::CDate(text).date();
}

// Reads the first value of a query as a number, whatever it stands for: sportExists uses it for an
// Editable flag as well as others use it for a COUNT.
int Count(const Platform::Connection &connection, const QString &sql, const QVariantList &values = {})
{
    return static_cast<int>(Conv::Val(Variant::Text(Command(connection).ExecuteScalar(sql, values, kLoadSource))));
}

void Run(const Platform::Connection &connection, const QString &sql, const QVariantList &values = {})
{
    Command(connection).Execute(sql, values, kLoadSource);
}

// A game as the reports describe it: "Away @ Home (M/d/yyyy)".
QString GameText(const Recordset &rs)
{
    const QVariant date = rs.Value(QStringLiteral("GameDate"));
    QString day = Variant::Text(date).trimmed();
    if (!day.isEmpty()) {
        // A text that is no date must not spoil the report of a game, so the failed conversion is
        // swallowed and the day keeps the text read above.
        try {
            day = Conv::Format(Conv::CDate(date).date(), QStringLiteral("Short Date"));
        } catch (const CorbaltError &) {
            // Shown as staged.
        }
    }
    return StagedText(rs, QStringLiteral("AwayTeam")) + QStringLiteral(" @ ") + StagedText(rs, QStringLiteral("HomeTeam")) +
           QStringLiteral(" (") + day + QStringLiteral(")");
}

// The conflicts of a season's staged games with its book games: a team already playing another
// opponent that day (in a weekly season, that week), or the two teams the other way round.
QString ConflictSource(bool weekly, const QString &ofSeason)
{
    // The text starts at FROM so that the same conflicts can be listed by a SELECT and removed by
    // a DELETE. With A @ B stored, a staged B @ A or C @ A meets the first two tests, A @ C the
    // third and C @ B the fourth, while A @ B itself meets none. An unresolved team is null and
    // equals nothing. The spellings' parameters are needed once per use.
    return QStringLiteral("FROM staging.ScheduleStaging SS INNER JOIN Schedule Sch ON SS.SeasonID = Sch.SeasonID AND ") +
           (weekly ? QStringLiteral("SS.WeekID = Sch.WeekID") : QStringLiteral("SS.GameDate = Sch.GameDate")) +
           QStringLiteral(" WHERE SS.Season ") + ofSeason + QStringLiteral(" AND (SS.AwayTeamID = Sch.HomeTeamID OR SS.HomeTeamID = Sch.AwayTeamID "
                          "OR (SS.AwayTeamID = Sch.AwayTeamID AND SS.HomeTeamID <> Sch.HomeTeamID) "
                          "OR (SS.HomeTeamID = Sch.HomeTeamID AND SS.AwayTeamID <> Sch.AwayTeamID))");
}

// Names are matched by their key (NameKey), made here in the program so that both back-ends
// match alike; the statements then compare staged texts exactly, with the texts and identifiers
// the program resolved bound as rows (BulkRows).

// The book's rows of one kind by the key of their name: the lowest identifier where two
// spellings share a key. select gives the identifier, then the name, then (optionally) the
// group the name is unique in (a team's sport).
class KeyedIds
{
public:
    // Column positions matter here: identifier, name, then the group if the query gives a third
    // column. Without one, the names stand in group 0, which is also the default group of a
    // lookup.
    KeyedIds(const Platform::Connection &connection, const QString &select, const QVariantList &values = {})
    {
        Platform::RowReader rows;
        rows.Open(select, connection, values);
        const bool grouped = rows.FieldCount() > 2;
        // Add keeps the first identifier it meets for a key, so the lowest one wins because the
        // queries passed in are ordered by identifier. A new query has to keep that order.
        while (rows.Next())
            Add(grouped ? IdOf(rows.Value(2)) : 0, Variant::Text(rows.Value(1)), IdOf(rows.Value(0)));
    }
    // Gives 0 for an unknown name, and callers read 0 as "not in the book". A placeholder of -1,
    // as the adding functions use, therefore counts as known.
    qint32 Of(const QString &name, qint32 group = 0) const { return m_ids.value(keyOf(group, name), 0); }
    void Add(qint32 group, const QString &name, qint32 id)
    {
        const QString key = keyOf(group, name);
        if (!m_ids.contains(key))
            m_ids.insert(key, id);
    }

private:
    static qint32 IdOf(const QVariant &value) { return static_cast<qint32>(Conv::Val(Variant::Text(value))); }
    // The group number and a bar lead the key, so the same team name in sports 3 and 12 gives two
    // entries. A number holds no bar, which keeps two groups from producing one key.
    static QString keyOf(qint32 group, const QString &name) { return QString::number(group) + QLatin1Char('|') + NameKey(name); }
    QHash<QString, qint32> m_ids;
};

// The distinct texts a query gives in its first column, nulls aside.
QStringList StagedTexts(const Platform::Connection &connection, const QString &select, const QVariantList &values = {})
{
    Platform::RowReader rows;
    rows.Open(select, connection, values);
    QStringList texts;
    while (rows.Next()) {
        // A null name can match nothing, and leaving it out means that it is never bound as a row.
        if (!rows.IsNull(0))
            texts << rows.Text(0);
    }
    return texts;
}

// The staged spellings of one name (those of its key), bound as rows of one column.
struct Spellings
{
    QString in; // "IN (SELECT ...)", to follow the staged column
    QVariantList values;
    // Callers test this before they use the IN text, and leave when no staged row carries the
    // name.
    bool none = true;
};
// Finds the staged texts whose key equals the key of the given name, so that "Curling" and
// "curling " are both listed and the SQL can compare exactly. The values belong to the
// placeholders inside the IN text and must be bound at the place where that text stands in a
// statement.
Spellings SpellingsOf(const Platform::Connection &connection, const QString &table, const QString &column,
                      const QString &name)
{
    const QString key = NameKey(name);
    Platform::BulkRows rows(connection.Dialect(), {QStringLiteral("TEXT")});
    for (const QString &text : StagedTexts(connection, QStringLiteral("SELECT DISTINCT %1 FROM staging.%2").arg(column, table))) {
        if (NameKey(text) == key)
            rows.Add(text);
    }
    return {QStringLiteral("IN (SELECT E.column1 FROM %1)").arg(rows.Source(QStringLiteral("E"))), rows.Parameters(),
            rows.IsEmpty()};
}

// Each text with the identifier its key names, as bound rows (text, identifier); texts of no
// identifier are left out.
Platform::BulkRows NameRows(const Platform::Connection &connection, const QStringList &texts, const KeyedIds &ids,
                            qint32 group = 0)
{
    Platform::BulkRows rows(connection.Dialect(), {QStringLiteral("TEXT"), QStringLiteral("INTEGER")});
    for (const QString &text : texts) {
        // The condition drops names of identifier 0. Their staged rows find no partner in a later
        // join and keep a null identifier, which is how the load recognises them.
        if (const qint32 id = ids.Of(text, group)) {
            rows.Add(text);
            rows.Add(id);
        }
    }
    return rows;
}

// A FROM item over NameRows, as Name and ID under alias. Kept apart (DISTINCT) so that SQLite
// makes it once with an index to join on, rather than walking the rows for every staged row.
QString NameSource(const Platform::BulkRows &rows, const QString &alias)
{
    return QStringLiteral("(SELECT DISTINCT N.column1 AS Name, N.column2 AS ID FROM %1) AS %2")
        .arg(rows.Source(QStringLiteral("N")), alias);
}

// A staged table's identifier column set from its name column by key: null where the book has
// no name of that key.
void ResolveStaged(const Platform::Connection &connection, const QString &table, const QString &nameColumn,
                   const QString &idColumn, const KeyedIds &ids)
{
    const Platform::BulkRows rows = NameRows(
        connection, StagedTexts(connection, QStringLiteral("SELECT DISTINCT %1 FROM staging.%2").arg(nameColumn, table)),
        ids);
    // Cleared first, so that a name which no longer resolves does not keep an identifier from an
    // earlier run; the steps that follow take null as "not in the book". When no name was found
    // the second update is skipped and the column stays null throughout.
    Run(connection, QStringLiteral("UPDATE staging.%1 SET %2 = NULL").arg(table, idColumn));
    if (!rows.IsEmpty())
        Run(connection,
            QStringLiteral("UPDATE staging.%1 AS S SET %2 = M.ID FROM %3 WHERE M.Name = S.%4")
                .arg(table, idColumn, NameSource(rows, QStringLiteral("M")), nameColumn),
            rows.Parameters());
}

KeyedIds BookSports(const Platform::Connection &connection)
{
    return KeyedIds(connection, QStringLiteral("SELECT SportID, Sport FROM Sport ORDER BY SportID"));
}

KeyedIds BookDownloads(const Platform::Connection &connection)
{
    return KeyedIds(connection, QStringLiteral("SELECT DownloadID, Download FROM Download ORDER BY DownloadID"));
}

// A staged team or translation with its sport's key resolved.
struct StagedTeam
{
    qint32 sportID = 0;
    QString team;
    QVariant editable;     // a team's
    QString translation;   // a translation's
};

// The staged rows' sports, once each, as bound rows.
Platform::BulkRows SportsOf(const Platform::Connection &connection, const std::vector<StagedTeam> &staged)
{
    // Serves to limit the book queries to the sports the staged rows touch, instead of reading the
    // teams of the whole book.
    Platform::BulkRows sports(connection.Dialect(), {QStringLiteral("INTEGER")});
    QSet<qint32> seen;
    for (const StagedTeam &row : staged) {
        if (!seen.contains(row.sportID)) {
            seen.insert(row.sportID);
            sports.Add(row.sportID);
        }
    }
    return sports;
}

// The book's rows of the given sports, by group and key: select's %1 is the sports' FROM item.
KeyedIds OfSports(const Platform::Connection &connection, const Platform::BulkRows &sports, const QString &select)
{
    // The sports' rows appear once in the query, so their parameters are passed once; a query that
    // used %1 twice would need them twice.
    return KeyedIds(connection, select.arg(sports.Source(QStringLiteral("G"))), sports.Parameters());
}

// The book's teams of the staged rows' sports, by sport and key.
KeyedIds TeamsOf(const Platform::Connection &connection, const Platform::BulkRows &sports)
{
    return OfSports(connection, sports,
                    QStringLiteral("SELECT T.TeamID, T.Team, T.SportID FROM Team T WHERE T.SportID IN "
                                   "(SELECT G.column1 FROM %1) ORDER BY T.TeamID"));
}

// Adds the staged teams their sport lacks by key, once each, without blanks around the name.
// Returns the book's teams of those sports afterwards.
KeyedIds AddStagedTeams(const Platform::Connection &connection, const std::vector<StagedTeam> &staged)
{
    // Read once before the loop and kept up to date in memory, so that deciding which teams are
    // new takes no query per staged row.
    const Platform::BulkRows sports = SportsOf(connection, staged);
    KeyedIds teams = TeamsOf(connection, sports);
    Platform::BulkRows added(connection.Dialect(), {QStringLiteral("TEXT"), QStringLiteral("INTEGER"), QStringLiteral("INTEGER")});
    for (const StagedTeam &row : staged) {
        if (teams.Of(row.team, row.sportID) != 0)
            continue;
        // The -1 marks the name as taken until the insert has run. Of "Curlers" and "curlers "
        // staged for one sport the first is added, and the second finds the placeholder and is
        // skipped.
        teams.Add(row.sportID, row.team, -1);
        added.Add(row.team.trimmed());
        added.Add(row.sportID);
        added.Add(static_cast<qint32>(Conv::Val(Variant::Text(row.editable).trimmed())));
    }
    // With nothing added no placeholder was set either, so the map holds real identifiers and can
    // be returned without another query.
    if (added.IsEmpty())
        return teams;
    Run(connection,
        QStringLiteral("INSERT INTO Team (Team, SportID, Editable) SELECT N.column1, N.column2, N.column3 FROM %1")
            .arg(added.Source(QStringLiteral("N"))),
        added.Parameters());
    // Read again because the insert does not report its new identifiers, and the map in hand has
    // -1 in their place. LoadTeams depends on the real ones for its update.
    return TeamsOf(connection, sports);
}

// Adds the staged translations a team of its sport lacks by key, once each.
void AddStagedTranslations(const Platform::Connection &connection, const std::vector<StagedTeam> &staged)
{
    const Platform::BulkRows sports = SportsOf(connection, staged);
    // Teams are looked up, not added, so a staged team must already be in the book when its
    // translations are loaded; LoadSportTeams and LoadTeams both see to the teams first.
    const KeyedIds teams = TeamsOf(connection, sports);
    // A team's translations by key, the team standing as the group.
    KeyedIds translations = OfSports(connection, sports,
                                     QStringLiteral("SELECT TT.TranslateID, TT.Translation, TT.TeamID FROM "
                                                    "TeamTranslate TT WHERE TT.SportID IN (SELECT G.column1 FROM %1) "
                                                    "ORDER BY TT.TranslateID"));
    Platform::BulkRows added(connection.Dialect(), {QStringLiteral("INTEGER"), QStringLiteral("INTEGER"), QStringLiteral("TEXT")});
    for (const StagedTeam &row : staged) {
        const qint32 team = teams.Of(row.team, row.sportID);
        // A translation without a known team is passed over without a message. The team is the
        // group of the lookup, so two teams may have the same translation, while one team gets it
        // once.
        if (team == 0 || translations.Of(row.translation, team) != 0)
            continue;
        // Blocks a repeated staged line as in AddStagedTeams; this map is dropped at the end, so
        // the placeholder needs no replacing.
        translations.Add(team, row.translation, -1);
        added.Add(row.sportID);
        added.Add(team);
        added.Add(row.translation.trimmed());
    }
    if (!added.IsEmpty())
        Run(connection,
            QStringLiteral("INSERT INTO TeamTranslate (SportID, TeamID, Translation) SELECT N.column1, N.column2, N.column3 "
                           "FROM %1")
                .arg(added.Source(QStringLiteral("N"))),
            added.Parameters());
}

// The staged rows of a query giving the sport's key, the team, then the editable flag or the
// translation.
std::vector<StagedTeam> ReadStagedTeams(const Platform::Connection &connection, const QString &select,
                                        const QVariantList &values, bool translations)
{
    Platform::RowReader rows;
    rows.Open(select, connection, values);
    std::vector<StagedTeam> staged;
    while (rows.Next()) {
        StagedTeam row;
        row.sportID = static_cast<qint32>(Conv::Val(Variant::Text(rows.Value(0))));
        row.team = Variant::Text(rows.Value(1));
        // The third column of the query means something else in each mode, so the flag has to
        // agree with the column the select names: Translation for true, Editable for false.
        if (translations)
            row.translation = Variant::Text(rows.Value(2));
        else
            row.editable = rows.Value(2);
        staged.push_back(row);
    }
    return staged;
}

} // namespace

// 68 macron characters, which show as a line between a heading in the issue report and the entries
// below it.
QString IssuesRuleLine() { return QString(68, QChar(0x00AF)); }

// The order of the options is a contract with LoadSports, which receives the chosen index: 0
// deletes the old sport, 1 renames it, 2 leaves it. An option moved here needs the switch there
// changed as well.
OptionsQuestion SportQuestion(const QString &sSport)
{
    OptionsQuestion q;
    q.bRenamingAllowed = true;
    q.sName = sSport;
    q.caption = QStringLiteral("%1 Exists In Your Corbalt").arg(sSport);
    q.message = QStringLiteral("You currently have %1 set-up in your sports book. Please indicate how you would like to "
                               "proceed by selecting one of the options below:")
                    .arg(sSport);
    q.options = {QStringLiteral("Overwrite the existing %1 in my sports book.").arg(sSport),
                 QStringLiteral("Rename the %1 that already exists in my sports book before loading the new data.")
                     .arg(sSport),
                 QStringLiteral("Leave %1 as is and don't load the new data.").arg(sSport)};
    q.sOverwriteMsg = QStringLiteral("By overwriting %1, its teams, seasons and games are deleted from your sports "
                                     "book with the wagers on them.")
                          .arg(sSport);
    return q;
}

// Here option 1 means an update in place, not a renaming, so renaming is turned off for the
// dialog. LoadSeasons reads the index: 0 overwrite, 1 update, 2 leave.
OptionsQuestion SeasonQuestion(const QString &sName)
{
    OptionsQuestion q;
    q.bRenamingAllowed = false;
    q.sName = sName;
    q.caption = sName + QStringLiteral(" Exists In Your Corbalt");
    q.message = QStringLiteral("You currently have the %1 season set-up in your sports book. Please indicate how you "
                               "would like to proceed by selecting one of the options below:")
                    .arg(sName);
    q.options = {QStringLiteral("Overwrite the existing %1 season in my sports book.").arg(sName),
                 QStringLiteral("Update the %1 season in my sports book with any games that may be missing.").arg(sName),
                 QStringLiteral("Leave the %1 season as is and don't load the new data.").arg(sName)};
    q.sOverwriteMsg = QStringLiteral("By overwriting the %1 season, its schedule is deleted from your sports book "
                                     "with the wagers on it.")
                          .arg(sName);
    return q;
}

ReferenceLoad::ReferenceLoad(LoaderSwitches switches, Backup::ProductDatabaseLink &product, CLoader &loader,
                             StepView &view, LoadDialogs &dialogs, QString stagingFile, QString programTitle)
    : m_switches(std::move(switches))
    , m_product(product)
    , m_loader(loader)
    , m_view(view)
    , m_dialogs(dialogs)
    , m_stagingFile(std::move(stagingFile))
    , m_title(std::move(programTitle))
    , m_wagerBook(std::make_unique<CWagers::Remover>())
    , oSport(std::make_unique<CSport>())
    , oSeason(std::make_unique<CSeason>())
{
    // This object owns the remover and hands out a plain pointer, here and to the records that
    // OverwriteOf makes. It has to stay alive for as long as one of them may still delete.
    oSport->SetWagerRemover(m_wagerBook.get());
    oSeason->SetWagerRemover(m_wagerBook.get());
}

ReferenceLoad::~ReferenceLoad() = default;

// Asked of the link on each call instead of being kept, so a step works with the connection the
// link holds at that moment.
Platform::Connection ReferenceLoad::connection() const { return m_product.Connection(); }

void ReferenceLoad::say(const QString &text, int style, const QString &title)
{
    // The last value chooses the way of showing in showMessages: false for a prompt with the
    // style, true for the issues dialog, which has no use for a style.
    m_messages.push_back({text, style, title, false});
}

void ReferenceLoad::sayIssues(const QString &caption, const QString &text)
{
    m_messages.push_back({text, 0, caption, true});
}

// Queues the box and does not show it, because it is called from catch blocks in which the guard
// of the failed step is still alive.
void ReferenceLoad::refused(const CorbaltError &e)
{
    // Whatever refused a unit, the whole load is rolled back: the box names the action refused.
    say(e.Description() + kCrLf + kCrLf + QStringLiteral("Nothing was loaded: run the load again."), MsgBox::OKOnly,
        e.Source().isEmpty() ? m_title : e.Source());
}

void ReferenceLoad::showMessages()
{
    // Only once no write of the load holds the book: another computer saves while a box stands.
    if (connection().TransactionDepth() > 0)
        return;
    std::vector<Message> messages;
    // Emptied before anything is shown, so that a nested call during a dialog finds no message a
    // second time.
    messages.swap(m_messages);
    for (const Message &m : messages) {
        if (m.issues) {
            // The progress window is hidden while the issues dialog is up and comes back
            // afterwards; a plain prompt leaves it alone.
            m_view.HideWindow();
            m_dialogs.ShowIssues(m.title, m.text);
            m_view.ShowWindow();
        } else {
            Prompts().Show(m.text, m.style, m.title);
        }
    }
}

// Runs a piece of the load in a guard of its own. A false from the work is committed like a true,
// since it means that there was nothing to load; a thrown error alone leads to a rollback and to
// fail(). The error does not go further, so callers learn of it by the false result or an
// identifier still at 0.
bool ReferenceLoad::inUnit(const std::function<bool()> &work, bool tellError)
{
    // Declared before the guard and so destroyed after it: by then this transaction has ended.
    // Inside a larger one the depth is still above zero, and the messages wait for the outermost
    // end.
    const auto show = qScopeGuard([this] { showMessages(); });
    TransactionGuard unit(connection());
    try {
        const bool result = work();
        unit.Commit();
        return result;
    } catch (const CorbaltError &e) {
        // With tellError false the failure is still recorded by fail(), but no box with the
        // particular error is queued for it.
        if (tellError)
            refused(e);
        fail();
        return false;
    }
}

// Leaves the progress window hidden when it returns; the asking methods show it again after they
// have the answer.
OptionsAnswer ReferenceLoad::ask(const OptionsQuestion &question)
{
    m_view.HideWindow();
    return m_dialogs.AskOptions(question);
}

void ReferenceLoad::AttachStaging()
{
    const Platform::Connection product = connection();
    // ATTACH belongs to SQLite. On the other back-end the prefix "staging." names a schema of the
    // same database, so the statements of this class read alike on both.
    if (product.backend() != Platform::Backend::SQLite)
        return;
    // A second call on the same connection finds the name in use and leaves, as SQLite refuses to
    // attach two databases under one name.
    if (Count(product, QStringLiteral("SELECT COUNT(*) FROM pragma_database_list WHERE name = 'staging'")) > 0)
        return;
    // ATTACH would make an empty file where none is: the installer makes it, with its tables.
    if (!QFileInfo::exists(m_stagingFile))
        throw CorbaltError(Platform::kDatabaseFailure, kLoadSource,
                           QStringLiteral("The staging database %1 is missing. Run the installer to make it.")
                               .arg(QDir::toNativeSeparators(m_stagingFile)));
    {
        // Opened by itself first, so that a file of another kind or version is refused before the
        // product connection has it attached; closed again before the ATTACH.
        Platform::Connection staging = Platform::Connection::OpenSQLite(m_stagingFile, nullptr);
        Schema::CheckApplicationId(staging, Schema::Database::Staging);
        Schema::CheckVersion(staging, Schema::Database::Staging);
        staging.Close();
    }
    // Outside any transaction: SQLite refuses ATTACH inside one.
    Run(product, QStringLiteral("ATTACH DATABASE ? AS staging"), {QDir::toNativeSeparators(m_stagingFile)});
}

// The order is fixed: restore point, staging, questions, then the write. Nothing is attached or
// asked when the restore point fails. The steps report failure through bLoadFailed, while errors
// from the preparation arrive in the handler at the end; both ways leave a fail marker.
void ReferenceLoad::LoadData()
{
    try {
        m_view.ShowStepMessage(QStringLiteral("Creating Restore Point"));
        if (m_loader.CreateRestorePoint(sRestorePoint)) {
            m_view.ShowStepMessage(QStringLiteral("Analyzing Corbalt Data"));
            AttachStaging();
            const Platform::Connection product = connection();
            oSport->SetActiveConnection(product);
            oSeason->SetActiveConnection(product);
            // Asked before the transaction opens, so that the book is not held for writing while a
            // dialog waits for its answer. The steps below use the stored answers and ask nothing.
            AskOverwrites();
            {
                TransactionGuard load(product);
                // Sports go first and seasons last, because the later steps look up sports and
                // teams in the book, where the earlier ones have just put them.
                if (m_switches.bSport)
                    LoadSports();
                if (m_switches.bWeb)
                    LoadWebSites();
                if (m_switches.bTeams)
                    LoadTeams();
                if (m_switches.bTeamTranslate)
                    LoadTeamTranslations();
                if (m_switches.bSeason)
                    LoadSeasons();
                // Inside the load: a failed load keeps its staging rows for another try.
                if (m_switches.bDeleteStaging)
                    DeleteStagingData(QString());
                // Without this commit the guard rolls back at the closing brace, undoing the steps
                // that succeeded along with the one that failed.
                if (!bLoadFailed)
                    load.Commit();
            }
            // The load's messages once its write has ended, committed or rolled back.
            showMessages();
            // The particular messages have been shown by now, and this closing box follows them.
            // The marker goes first, so it is written even while the box still waits.
            if (bLoadFailed) {
                m_loader.WriteFailMarker(QString());
                m_view.HideWindow();
                Prompts().Show(QStringLiteral("Problems were encountered while updating your sports book. No changes "
                                              "have been made."),
                               MsgBox::Exclamation | MsgBox::OKOnly, QStringLiteral("Problems Encountered"));
                m_view.ShowWindow();
            }
        } else {
            // No step ran; the package must not take the run for a load. The box was shown.
            bLoadFailed = true;
            m_loader.WriteFailMarker(QString());
        }
        m_view.CloseWindow();
    } catch (const CorbaltError &e) {
        // Nothing of the load stays: its transaction was rolled back on the way here.
        bLoadFailed = true;
        // The guard was destroyed while the exception travelled here, so messages queued by the
        // steps can be shown ahead of the error itself.
        showMessages();
        Prompts().Show(e.Description(), MsgBox::Critical, ErrorTitle(e));
        m_loader.WriteFailMarker(e.Description());
    }
}

// Reads the book anew on each call, so it sees sports that this load has inserted, renamed or
// deleted so far. For an unknown name sportID is 0 and editable is left as the caller set it.
bool ReferenceLoad::sportExists(const QString &name, qint32 &sportID, int &editable) const
{
    const KeyedIds sports = BookSports(connection());
    sportID = sports.Of(name);
    if (sportID == 0)
        return false;
    editable = Count(connection(), QStringLiteral("SELECT Editable FROM Sport WHERE SportID = ?"), {sportID});
    return true;
}

namespace {

// Used when the book no longer fits the answers: the row asked about is another one now, or the
// new name for a rename has been taken.
QString ChangedSince(const QString &name)
{
    return QStringLiteral("%1 changed in your sports book on another computer after you were asked about it.")
        .arg(name.trimmed());
}

// The overwrite's confirmation led by the delete's question; a delete that would be refused says
// so instead, and the overwrite then fails the load with the same words.
QString OverwriteMessage(const std::function<QString(const QString &)> &deleteQuestion, const QString &message)
{
    try {
        return deleteQuestion(message);
    } catch (const CorbaltError &e) {
        return e.Description() + kCrLf + kCrLf + message;
    }
}

// The overwrite of a sport or a season: an object of its own per question, read as the load found
// the row, so that its delete takes what its question named; the confirmation is led by that
// question.
template <typename Record>
std::function<bool()> OverwriteOf(const Platform::Connection &connection, WagerRemover *book, qint32 id,
                                  const std::function<void(Record &)> &read, OptionsQuestion &question)
{
    // Shared by the two functions made below, the text of the confirmation and the delete itself.
    // Both therefore work on the record that read the row, and it lives as long as either of them
    // is kept.
    auto record = std::make_shared<Record>();
    record->SetActiveConnection(connection);
    record->SetWagerRemover(book);
    read(*record);
    // Counted when the confirmation is shown, not when the dialog is made: the delete takes what
    // the clerk read last.
    question.overwriteMessage = [record, id, message = question.sOverwriteMsg] {
        return OverwriteMessage([&](const QString &text) { return record->DeleteQuestion(id, text); }, message);
    };
    return [record, id] { return record->Delete(id); };
}

} // namespace

void ReferenceLoad::AskOverwrites()
{
    const Platform::Connection product = connection();
    // Sports come before seasons because askSeason looks at the sport's answer to decide whether
    // its own question still makes sense.
    if (m_switches.bSport) {
        Recordset staged;
        staged.Open(QStringLiteral("SELECT Sport FROM staging.SportStaging ORDER BY SportStagingID"), product);
        for (; !staged.IsEOF(); staged.MoveNext())
            askSport(StagedText(staged, QStringLiteral("Sport")));
    }
    if (m_switches.bSeason) {
        Recordset staged;
        staged.Open(QStringLiteral("SELECT Year, Sport FROM staging.SeasonStaging ORDER BY SeasonStagingID"), product);
        for (; !staged.IsEOF(); staged.MoveNext())
            askSeason(StagedText(staged, QStringLiteral("Year")), StagedText(staged, QStringLiteral("Sport")));
    }
}

void ReferenceLoad::askSport(const QString &sSport)
{
    qint32 existingID = 0;
    int editable = 0;
    // There is no question for a name already answered under the same key, for a sport the book
    // lacks, or for one whose Editable is not 1. LoadSports keeps such a sport and adds to it
    // without needing an answer.
    if (m_sportAnswers.count(NameKey(sSport)) > 0 || !sportExists(sSport, existingID, editable) || editable != 1)
        return;
    OptionsQuestion question = SportQuestion(sSport);
    Answered asked;
    asked.existingID = existingID;
    asked.overwrite = OverwriteOf<CSport>(connection(), m_wagerBook.get(), existingID,
                                         [&](CSport &sport) { sport.GetSports(existingID); }, question);
    // Repeats until the answer can be carried out. An OptionSelected outside 0 to 2 brings the
    // dialog up again, and so does a rename to a sport that is already in the book.
    for (bool done = false; !done;) {
        const OptionsAnswer answer = ask(question);
        m_view.ShowWindow();
        qint32 otherID = 0;
        int otherEditable = 0;
        if (answer.OptionSelected == 1 && sportExists(answer.sRename, otherID, otherEditable)) {
            Prompts().Show(sSport + QStringLiteral(" cannot be renamed to ") + answer.sRename + QStringLiteral(" because ") +
                               kCrLf + QStringLiteral("you already have ") + answer.sRename +
                               QStringLiteral(" in your sports book."),
                           MsgBox::Exclamation | MsgBox::OKOnly, QStringLiteral("Cannot Rename"));
            // Goes round with done still false, and before the answer is stored, so a refused name
            // does not get into the saved answer.
            continue;
        }
        done = answer.OptionSelected >= 0 && answer.OptionSelected <= 2;
        asked.answer = answer;
    }
    // Stored under the key of the name together with the identifier found above; the later look-up
    // compares both.
    m_sportAnswers.emplace(NameKey(sSport), asked);
}

void ReferenceLoad::askSeason(const QString &sYear, const QString &sSport)
{
    const QString sName = sYear + QLatin1Char(' ') + sSport;
    // A sport overwritten or renamed by this load comes in new, with no season.
    const auto sport = m_sportAnswers.find(NameKey(sSport));
    // With the sport answered 0 or 1 the old seasons are deleted or go with the renamed sport, so
    // a staged "2024 Curling" cannot meet an existing season. Only answer 2, or no question about
    // the sport, leaves one to ask about.
    if (m_seasonAnswers.count(NameKey(sName)) > 0 || (sport != m_sportAnswers.end() && sport->second.answer.OptionSelected != 2))
        return;
    qint32 sportID = 0;
    int sportEditable = 0;
    // A sport the book lacks cannot have a season there, so the load will insert the season
    // without a question.
    if (!sportExists(sSport, sportID, sportEditable))
        return;
    Recordset existing;
    existing.Open(QStringLiteral("SELECT SeasonID, Editable FROM Season WHERE Year = ? AND SportID = ?"), connection(),
                  QVariantList{static_cast<qint32>(Conv::Val(sYear)), sportID});
    // As with sports, the question is for rows with Editable 1. Any other existing season is kept
    // by LoadSeasons and gets the staged games it lacks.
    if (existing.IsEOF() || StagedInt(existing, QStringLiteral("Editable")) != 1)
        return;
    const qint32 existingID = StagedInt(existing, QStringLiteral("SeasonID"));
    OptionsQuestion question = SeasonQuestion(sName);
    Answered asked;
    asked.existingID = existingID;
    asked.overwrite = OverwriteOf<CSeason>(connection(), m_wagerBook.get(), existingID,
                                          [&](CSeason &season) { season.GetSeasons(existingID); }, question);
    // No rename can be refused here, so an answer from 0 to 2 ends the loop at once and anything
    // else asks again.
    for (bool done = false; !done;) {
        asked.answer = ask(question);
        m_view.ShowWindow();
        done = asked.answer.OptionSelected >= 0 && asked.answer.OptionSelected <= 2;
    }
    m_seasonAnswers.emplace(NameKey(sName), asked);
}

// Gives the stored answer if it was made for the very row the load has found. A missing answer, or
// one for another identifier, means that the row appeared or was replaced after the questions; the
// error then makes the calling step fail instead of deleting something nobody was asked about.
const ReferenceLoad::Answered &ReferenceLoad::answered(const std::map<QString, Answered> &answers, const QString &name,
                                                       qint32 existingID) const
{
    const auto found = answers.find(NameKey(name));
    if (found == answers.end() || found->second.existingID != existingID)
        throw CorbaltError(kDeleteChanged, kLoadSource, ChangedSince(name));
    return found->second;
}

// For each staged name it decides between keeping the book's sport, overwriting it, renaming it
// and leaving it out, then inserts the new row where one is wanted and adds teams, translations
// and web sites. Returns true if at least one sport was given its teams and sites.
bool ReferenceLoad::LoadSports()
{
    const auto show = qScopeGuard([this] { showMessages(); });
    TransactionGuard step(connection());
    bool loaded = false;
    // The lines of one name ("Curling", "curling ") are one sport, as its question was.
    std::set<QString> names;
    try {
        Recordset staged;
        staged.Open(QStringLiteral("SELECT * FROM staging.SportStaging ORDER BY SportStagingID"), connection());
        if (staged.IsEOF()) {
            step.Commit();
            return false;
        }
        for (; !staged.IsEOF(); staged.MoveNext()) {
            const QString sSport = StagedText(staged, QStringLiteral("Sport"));
            // The insert reports false for a key already seen, so a second spelling does not put
            // the sport through the overwrite again.
            if (!names.insert(NameKey(sSport)).second)
                continue;
            m_view.ShowStepMessage(QStringLiteral("Loading ") + sSport);
            qint32 lSportID = 0;
            bool skipInsert = false;
            qint32 existingID = 0;
            int editable = 0;
            if (sportExists(sSport, existingID, editable)) {
                if (editable != 1) {
                    // The sport stays as it is, but its identifier is passed on, so the staged
                    // teams and sites are still added to it.
                    lSportID = existingID;
                    skipInsert = true;
                } else {
                    const Answered &asked = answered(m_sportAnswers, sSport, existingID);
                    switch (asked.answer.OptionSelected) {
                    case 0:
                        // Deletes by way of the record bound when the question was put. The
                        // identifier stays 0 and skipInsert false, so the staged sport goes in as
                        // a new row below.
                        asked.overwrite();
                        break;
                    case 1: {
                        qint32 otherID = 0;
                        int otherEditable = 0;
                        // Looked up again because the new name may have been taken since the
                        // dialog checked it, by another computer or by a sport inserted earlier in
                        // this loop.
                        if (sportExists(asked.answer.sRename, otherID, otherEditable))
                            throw CorbaltError(kDeleteChanged, kLoadSource, ChangedSince(asked.answer.sRename));
                        // The old row keeps its identifier, and with it its teams and seasons,
                        // under the new name. That frees the old name for the staged sport, which
                        // is inserted below.
                        oSport->GetSports(existingID);
                        oSport->rstData().SetValue(QStringLiteral("Sport"), asked.answer.sRename.trimmed());
                        oSport->rstData().Update();
                        break;
                    }
                    default:
                        // The identifier stays 0 in this case, so the test further down passes
                        // over teams and sites as well.
                        skipInsert = true;
                        break;
                    }
                }
            }
            if (!skipInsert)
                lSportID = InsertSport(sSport, staged);
            // An identifier of 0 means that the sport was left alone or its insert failed; in
            // neither case is there a row to attach teams to.
            if (lSportID > 0) {
                LoadSportTeams(lSportID, sSport);
                LoadSportWebSites(lSportID, sSport);
                loaded = true;
            }
        }
        // Within LoadData this ends the inner level alone. A sport whose insert failed does not
        // stop the loop, but fail() was called for it and the outer transaction decides.
        step.Commit();
    } catch (const CorbaltError &e) {
        refused(e);
        fail();
        return false;
    }
    return loaded;
}

// RETURNING hands back the new key with the insert itself. The result stays 0 if the insert is
// refused, since inUnit keeps the error to itself after queuing its message.
qint32 ReferenceLoad::InsertSport(const QString &sSport, const Recordset &staged)
{
    qint32 id = 0;
    inUnit([&] {
        id = Conv::CLng(Command(connection()).ExecuteScalar(
            QStringLiteral("INSERT INTO Sport (Sport, Editable, Active) VALUES (?, ?, ?) RETURNING SportID"),
            QVariantList{sSport, StagedInt(staged, QStringLiteral("Editable")), StagedInt(staged, QStringLiteral("Active"))},
            QStringLiteral("Insert Sport")));
        return true;
    }, true);
    return id;
}

bool ReferenceLoad::LoadSportTeams(qint32 lSportID, const QString &sSport)
{
    const Platform::Connection product = connection();
    return inUnit([&] {
        // The staged rows are chosen by the spellings of the sport's name, not by a resolved
        // column: the caller already has the identifier and nothing has to be written to staging.
        const Spellings teamsOf = SpellingsOf(product, QStringLiteral("TeamStaging"), QStringLiteral("Sport"), sSport);
        // The sport's identifier is bound as the first column, hence first among the values. The
        // CAST gives it a type, as a bare parameter in a select list has none for the server to go
        // by.
        if (!teamsOf.none)
            AddStagedTeams(product, ReadStagedTeams(product,
                                                    QStringLiteral("SELECT CAST(? AS INTEGER), Team, Editable FROM "
                                                                   "staging.TeamStaging WHERE Sport ") +
                                                        teamsOf.in + QStringLiteral(" ORDER BY TeamStagingID"),
                                                    QVariantList{lSportID} + teamsOf.values, false));
        // Comes after the teams, because a translation is added only if its team is found in the
        // book.
        const Spellings translationsOf =
            SpellingsOf(product, QStringLiteral("TeamTranslateStaging"), QStringLiteral("Sport"), sSport);
        if (!translationsOf.none)
            AddStagedTranslations(product, ReadStagedTeams(product,
                                                           QStringLiteral("SELECT CAST(? AS INTEGER), Team, Translation "
                                                                          "FROM staging.TeamTranslateStaging WHERE Sport ") +
                                                               translationsOf.in + QStringLiteral(" ORDER BY TranslateID"),
                                                           QVariantList{lSportID} + translationsOf.values, true));
        return true;
    });
}

// Replaces the sport's web sites with the staged ones. The book's rows are deleted only after the
// incomplete staged rows are gone and something usable is left, so a sport without good staged
// sites keeps those it has.
bool ReferenceLoad::LoadSportWebSites(qint32 lSportID, const QString &sSport)
{
    const Platform::Connection product = connection();
    return inUnit([&] {
        const Spellings sites = SpellingsOf(product, QStringLiteral("WebStaging"), QStringLiteral("Sport"), sSport);
        if (sites.none)
            return false;
        ResolveStaged(product, QStringLiteral("WebStaging"), QStringLiteral("Download"), QStringLiteral("DownloadID"),
                      BookDownloads(product));
        // A row needs a known download, a site name and an address to be inserted. The spellings
        // limit the clean-up to this sport; other sports' rows are judged in their own turn.
        Run(product,
            QStringLiteral("DELETE FROM staging.WebStaging WHERE Sport ") + sites.in +
                QStringLiteral(" AND (COALESCE(DownloadID, 0) = 0 OR COALESCE(SiteName, '') = '' OR COALESCE(URL, '') = '')"),
            sites.values);
        if (Count(product, QStringLiteral("SELECT COUNT(*) FROM staging.WebStaging WHERE Sport ") + sites.in,
                  sites.values) == 0) {
            return false;
        }
        // The delete and the insert share one unit, so a failing insert also brings the old sites
        // back.
        Run(product, QStringLiteral("DELETE FROM Web WHERE SportID = ?"), {lSportID});
        Run(product,
            QStringLiteral("INSERT INTO Web (SportID, DownloadID, SiteName, URL, Period, SortOrder) "
                           "SELECT CAST(? AS INTEGER), DownloadID, SiteName, URL, Period, SortOrder "
                           "FROM staging.WebStaging WHERE Sport ") + sites.in,
            QVariantList{lSportID} + sites.values);
        return true;
    });
}

// Does for the whole staging table what LoadSportWebSites does for one sport, which is why the
// sport has to be resolved into a column here as well.
bool ReferenceLoad::LoadWebSites()
{
    const Platform::Connection product = connection();
    return inUnit([&] {
        m_view.ShowStepMessage(QStringLiteral("Loading Web Sites"));
        ResolveStaged(product, QStringLiteral("WebStaging"), QStringLiteral("Sport"), QStringLiteral("SportID"),
                      BookSports(product));
        ResolveStaged(product, QStringLiteral("WebStaging"), QStringLiteral("Download"), QStringLiteral("DownloadID"),
                      BookDownloads(product));
        // Rows of a sport the book lacks go too; left in, they would be inserted without a sport.
        Run(product, QStringLiteral("DELETE FROM staging.WebStaging WHERE COALESCE(SportID, 0) = 0 OR "
                                    "COALESCE(DownloadID, 0) = 0 OR COALESCE(SiteName, '') = '' OR COALESCE(URL, '') = ''"));
        if (Count(product, QStringLiteral("SELECT COUNT(*) FROM staging.WebStaging")) == 0) {
            return false;
        }
        // Touches the sports that still have staged rows and no others: with sites staged for
        // sport 3 alone, those of sport 5 stay.
        Run(product, QStringLiteral("DELETE FROM Web WHERE SportID IN (SELECT DISTINCT WS.SportID FROM staging.WebStaging WS)"));
        Run(product, QStringLiteral("INSERT INTO Web (SportID, DownloadID, SiteName, URL, Period, SortOrder) "
                                    "SELECT SportID, DownloadID, SiteName, URL, Period, SortOrder FROM staging.WebStaging"));
        return true;
    }, true);
}

// Adds the staged teams whose sport is in the book, lists the others for the user and then loads
// the translations. An unknown sport does not fail the load; it leads to an entry in the issues
// dialog.
bool ReferenceLoad::LoadTeams()
{
    const auto show = qScopeGuard([this] { showMessages(); });
    const Platform::Connection product = connection();
    // Held in an optional so that it can be ended before the method is left: the translations then
    // run in a unit beside this one, not inside it.
    std::optional<TransactionGuard> unit(std::in_place, product);
    QString unknown;
    try {
        m_view.ShowStepMessage(QStringLiteral("Loading Teams"));
        if (Count(product, QStringLiteral("SELECT COUNT(*) FROM staging.TeamStaging")) == 0) {
            unit->Commit();
            return false;
        }
        // Has to precede both queries below, which divide the staged teams by whether SportID was
        // filled.
        ResolveStaged(product, QStringLiteral("TeamStaging"), QStringLiteral("Sport"), QStringLiteral("SportID"),
                      BookSports(product));
        // A team needs its sport: those the book lacks are listed instead.
        Recordset missing;
        missing.Open(QStringLiteral("SELECT Team, Sport FROM staging.TeamStaging WHERE SportID IS NULL "
                                    "ORDER BY Sport, Team"),
                     product);
        for (; !missing.IsEOF(); missing.MoveNext())
            unknown += QStringLiteral("Could not find the sport of the team ") + StagedText(missing, QStringLiteral("Team")) +
                       QStringLiteral(" (") + StagedText(missing, QStringLiteral("Sport")) + QStringLiteral(")") + kCrLf;
        const std::vector<StagedTeam> staged = ReadStagedTeams(
            product,
            QStringLiteral("SELECT SportID, Team, Editable FROM staging.TeamStaging WHERE SportID IS NOT NULL "
                           "ORDER BY TeamStagingID"),
            {}, false);
        const KeyedIds teams = AddStagedTeams(product, staged);
        // Every staged team, new or found, is kept by the loader from now on.
        Platform::BulkRows kept(product.Dialect(), {QStringLiteral("INTEGER")});
        // Each staged team has an identifier in the map at this point, either found in the book or
        // read back after the insert. Repeated ones do no harm in an IN list.
        for (const StagedTeam &row : staged)
            kept.Add(teams.Of(row.team, row.sportID));
        if (!kept.IsEmpty())
            Run(product,
                QStringLiteral("UPDATE Team SET Editable = 0 WHERE TeamID IN (SELECT K.column1 FROM %1)")
                    .arg(kept.Source(QStringLiteral("K"))),
                kept.Parameters());
        unit->Commit();
    } catch (const CorbaltError &) {
        // Does not queue the error's text, only records the failure. The guard is still
        // uncommitted and rolls back when the method is left.
        fail();
        return false;
    }
    // Ends the unit before the translations start, so their own unit is not nested in a finished
    // one.
    unit.reset();
    if (!unknown.isEmpty())
        sayIssues(QStringLiteral("Problem Loading Teams"),
                  QStringLiteral("The following issues were encountered:") + kCrLf + kCrLf +
                      QStringLiteral("These teams weren't loaded since their sport is not in your sports book: ") + kCrLf +
                      IssuesRuleLine() + kCrLf + unknown);
    LoadTeamTranslations();
    return true;
}

// Called both by LoadData and at the end of LoadTeams. A second run in one load does no harm,
// because translations already in the book are found by key and not added again.
bool ReferenceLoad::LoadTeamTranslations()
{
    const Platform::Connection product = connection();
    return inUnit([&] {
        m_view.ShowStepMessage(QStringLiteral("Loading Team Translations"));
        if (Count(product, QStringLiteral("SELECT COUNT(*) FROM staging.TeamTranslateStaging")) == 0) {
            return false;
        }
        ResolveStaged(product, QStringLiteral("TeamTranslateStaging"), QStringLiteral("Sport"), QStringLiteral("SportID"),
                      BookSports(product));
        // Rows whose sport is unknown are left out by the query, and rows whose team is unknown by
        // AddStagedTranslations; neither kind is reported.
        AddStagedTranslations(product, ReadStagedTeams(product,
                                                       QStringLiteral("SELECT SportID, Team, Translation FROM "
                                                                      "staging.TeamTranslateStaging WHERE SportID IS NOT NULL "
                                                                      "ORDER BY TranslateID"),
                                                       {}, true));
        return true;
    });
}

// Empties the staging tables, under a default step message if the one given is blank. It reports
// no failure: a table that cannot be emptied keeps its rows and the run goes on.
void ReferenceLoad::DeleteStagingData(const QString &message)
{
    m_view.ShowStepMessage(message.trimmed().isEmpty() ? QStringLiteral("Finalizing Updates") : message);
    const Platform::Connection product = connection();
    for (const QString &table : kStagingTables) {
        // Each on its own: one that cannot be emptied leaves the others to try.
        TransactionGuard unit(product);
        // The commit is inside the try, so a table that fails in either statement is undone by its
        // own guard before the next one is tried.
        try {
            Run(product, QStringLiteral("DELETE FROM staging.") + table);
            unit.Commit();
        } catch (const CorbaltError &) {
        }
    }
}

// Fills the staging tables from other tables. The sources are paired with kStagingTables by
// position, so the caller must give them in that order.
bool ReferenceLoad::FillStagingTables(const std::array<QString, 6> &sources)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    const Platform::Connection product = connection();
    return inUnit([&] {
        // Old rows go first, since the copies below are appended. It runs inside the unit, so a
        // copy that fails also brings back the rows removed here.
        DeleteStagingData(QStringLiteral("Configuring Staging Information"));
        for (std::size_t i = 0; i < kStagingTables.size(); ++i) {
            // A table name cannot be bound as a value and is put into the text, so nothing passes
            // but a plain name with at most one prefix, such as "old.Sport".
            if (!identifier.match(sources[i]).hasMatch())
                throw CorbaltError(5, kLoadSource, QStringLiteral("Not a table name: ") + sources[i]);
            // The columns in table order, from the staging table itself.
            Recordset columns;
            // The condition is false for every row, so the query gives the column names without
            // reading data.
            columns.Open(QStringLiteral("SELECT * FROM staging.") + kStagingTables[i] + QStringLiteral(" WHERE 1 = 0"),
                         product);
            QStringList names;
            for (const Platform::Field &field : columns.Fields())
                names << field.Name();
            // The same list stands on both sides, so columns are paired by name and their order in
            // the source does not matter, but the source must have them all.
            Run(product, QStringLiteral("INSERT INTO staging.%1 (%2) SELECT %2 FROM %3")
                             .arg(kStagingTables[i], names.join(QStringLiteral(", ")), sources[i]));
        }
        return true;
    });
}

// Resolves sport and betting style for the staged seasons, sets the period columns, then inserts,
// updates or leaves each season and loads its games. A season that cannot be resolved is reported
// and passed over, while an error ends the step. Returns true if the schedule of at least one
// season was taken up.
bool ReferenceLoad::LoadSeasons()
{
    const auto show = qScopeGuard([this] { showMessages(); });
    const Platform::Connection product = connection();
    TransactionGuard step(product);
    bool loaded = false;
    // The lines of one season's name are one season, as its question was.
    std::set<QString> names;
    try {
        m_view.ShowWindow();
        Recordset staged;
        const QString select = QStringLiteral("SELECT * FROM staging.SeasonStaging ORDER BY SeasonStagingID");
        // Opened here to see whether there is anything to do, and again after the updates below,
        // whose results these rows do not show.
        staged.Open(select, product);
        if (staged.IsEOF()) {
            step.Commit();
            return false;
        }
        ResolveStaged(product, QStringLiteral("SeasonStaging"), QStringLiteral("Sport"), QStringLiteral("SportID"),
                      BookSports(product));
        ResolveStaged(product, QStringLiteral("SeasonStaging"), QStringLiteral("BetStyle"), QStringLiteral("BetStyleID"),
                      KeyedIds(product, QStringLiteral("SELECT BetStyleID, BetStyle FROM BetStyle ORDER BY BetStyleID")));
        // With the switch a season is wagered in two halves: PeriodWagering 1, Periods 2 and the
        // type named "Half". Without it the three columns are emptied, whatever was staged, and
        // are read as 0 further down.
        if (m_switches.bVelmar)
            Run(product, QStringLiteral("UPDATE staging.SeasonStaging SET PeriodWagering = 1, Periods = 2, PeriodTypeID = "
                                        "(SELECT PeriodTypeID FROM PeriodType WHERE PeriodName = ?)"),
                {QStringLiteral("Half")});
        else
            Run(product, QStringLiteral("UPDATE staging.SeasonStaging SET PeriodWagering = NULL, Periods = NULL, "
                                        "PeriodTypeID = NULL"));
        // This second reading is the one that carries the identifiers and period values just
        // written to staging.
        staged.Open(select, product);
        const int import = m_switches.bNoImport ? 0 : 1;
        for (; !staged.IsEOF(); staged.MoveNext()) {
            const QString sYear = StagedText(staged, QStringLiteral("Year"));
            const QString sSport = StagedText(staged, QStringLiteral("Sport"));
            const QString sName = sYear + QLatin1Char(' ') + sSport;
            // The key is made of year and sport together, so "2024 Curling" and "2024 curling "
            // are one season, while 2025 is another.
            if (!names.insert(NameKey(sName)).second)
                continue;
            // Reads as 0 when the name was not found in the book, since the resolved column is
            // then null. The tests below depend on that.
            const qint32 lSportID = StagedInt(staged, QStringLiteral("SportID"));
            const qint32 betStyleID = StagedInt(staged, QStringLiteral("BetStyleID"));
            const qint32 year = static_cast<qint32>(Conv::Val(sYear));
            m_view.ShowStepMessage(QStringLiteral("Loading ") + sName + QStringLiteral(" Season"));

            qint32 lSeasonID = 0;
            bool skip = false;
            bool updated = false;
            Recordset existing;
            existing.Open(QStringLiteral("SELECT SeasonID, Editable FROM Season WHERE Year = ? AND SportID = ?"), product,
                          QVariantList{year, lSportID});
            if (!existing.IsEOF()) {
                const qint32 existingID = StagedInt(existing, QStringLiteral("SeasonID"));
                if (StagedInt(existing, QStringLiteral("Editable")) != 1) {
                    // The season itself is not changed, but its identifier is kept, so
                    // LoadSchedule can still add games that it lacks.
                    lSeasonID = existingID;
                    skip = true;
                } else {
                    const Answered &asked = answered(m_seasonAnswers, sName, existingID);
                    switch (asked.answer.OptionSelected) {
                    case 0:
                        // Afterwards the identifier is still 0 and neither flag is set, which
                        // leads to the insert below as if the season had not been there.
                        asked.overwrite();
                        break;
                    case 1: {
                        // The row is changed in place, so its identifier and the games and wagers
                        // that hang on it remain. LoadSchedule then adds the games that are
                        // missing.
                        oSeason->GetSeasons(existingID);
                        Recordset &row = oSeason->rstData();
                        for (const char *column : {"Weeks", "BetStyleID", "Active", "PeriodWagering", "Periods",
                                                   "PeriodTypeID"})
                            row.SetValue(QLatin1String(column), StagedInt(staged, QLatin1String(column)));
                        row.SetValue(QStringLiteral("EndDate"), StagedDate(staged, QStringLiteral("EndDate")));
                        row.SetValue(QStringLiteral("StartDate"), StagedDate(staged, QStringLiteral("StartDate")));
                        row.SetValue(QStringLiteral("Import"), import);
                        // From now on the season is treated as the loader's own: a later load
                        // finds Editable other than 1 and adds games without asking.
                        row.SetValue(QStringLiteral("Editable"), 0);
                        row.Update();
                        lSeasonID = existingID;
                        updated = true;
                        break;
                    }
                    default:
                        // The identifier stays 0, so the season is passed over by the schedule as
                        // well.
                        skip = true;
                        break;
                    }
                }
            }
            // Reached with a new season or an overwritten one. If the sport or the betting style
            // is unknown a message is queued and the loop goes on, without marking the load as
            // failed.
            if (!skip && !updated) {
                if (betStyleID == 0 || lSportID == 0)
                    say(QStringLiteral("Could not find sport or betting style for the ") + sName +
                            QStringLiteral(" season in your sports book."),
                        MsgBox::Exclamation | MsgBox::OKOnly, QStringLiteral("Could Not Load Season"));
                else
                    lSeasonID = InsertSeason(sYear, lSportID, staged);
            }
            // Needs the resolved names as well as a season, because an updated or kept season can
            // arrive here with a betting style that was not found; its games are then not loaded.
            if (betStyleID != 0 && lSportID != 0 && lSeasonID >= 1) {
                // The Weeks value decides how games are matched: 1 stands for a season played by
                // week, anything else for one played by date.
                LoadSchedule(lSeasonID, lSportID, sYear, sSport,
                             static_cast<qint16>(StagedInt(staged, QStringLiteral("Weeks"))));
                loaded = true;
            }
        }
        step.Commit();
    } catch (const CorbaltError &e) {
        refused(e);
        fail();
        return false;
    }
    return loaded;
}

// Inserts the staged season and returns its new key, or 0 if the insert or a date is refused. The
// sport and the year come from the caller, the remaining values from the staged row.
qint32 ReferenceLoad::InsertSeason(const QString &sYear, qint32 lSportID, const Recordset &staged)
{
    qint32 id = 0;
    inUnit([&] {
        // Shortens the list below, where the order of the values must follow the order of the
        // column names in the statement.
        const auto number = [&staged](const char *column) { return StagedInt(staged, QLatin1String(column)); };
        id = Conv::CLng(Command(connection()).ExecuteScalar(
            QStringLiteral("INSERT INTO Season (Year, SportID, BetStyleID, Weeks, Editable, Active, PeriodWagering, Periods, "
                           "PeriodTypeID, EndDate, Import, StartDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                           "RETURNING SeasonID"),
            QVariantList{static_cast<qint32>(Conv::Val(sYear)), lSportID, number("BetStyleID"), number("Weeks"),
                         number("Editable"), number("Active"), number("PeriodWagering"), number("Periods"),
                         number("PeriodTypeID"),
                         StagedDate(staged, QStringLiteral("EndDate")), m_switches.bNoImport ? 0 : 1,
                         StagedDate(staged, QStringLiteral("StartDate"))},
            QStringLiteral("Insert Season")));
        return true;
    }, true);
    // Still 0 after a refusal, which keeps the caller from loading a schedule without a season.
    return id;
}

// Resolves the season's staged games, takes out those that clash with stored ones, marks stored
// games for the web, inserts the missing ones and lists what could not be resolved. A game already
// stored with the same date and teams is not added again, so repeating a load adds nothing. Games
// left out are reported and do not make the load fail.
bool ReferenceLoad::LoadSchedule(qint32 lSeasonID, qint32 lSportID, const QString &sYear, const QString &sSport,
                                 qint16 weekly)
{
    if (lSeasonID == 0) {
        say(QStringLiteral("Could not locate season identifier for the ") + sYear + QLatin1Char(' ') + sSport +
                QStringLiteral(" season."),
            MsgBox::Exclamation | MsgBox::OKOnly, QStringLiteral("Could Not Load Season"));
        showMessages();
        return false;
    }
    // In a season by week the week must be known and takes the date's place in the search for
    // clashes; otherwise the week is neither resolved nor required.
    const bool byWeek = weekly == 1;
    const QString season = sYear + QLatin1Char(' ') + sSport;
    const Platform::Connection product = connection();
    // Declared ahead of the guard, so it runs after the guard has ended. During a whole load the
    // outer transaction is still open then and the messages wait.
    const auto show = qScopeGuard([this] { showMessages(); });
    TransactionGuard unit(product);
    QString issues;
    try {
        // The season's games are those staged under any spelling of its name.
        const Spellings ofSeason = SpellingsOf(product, QStringLiteral("ScheduleStaging"), QStringLiteral("Season"), season);
        // A season may be staged without games; that counts as success.
        if (ofSeason.none) {
            unit.Commit();
            return true;
        }
        // The server plans the joins below on its statistics of the staged games, which a load
        // that has just filled them never has: without them it may walk every staged game once
        // per team.
        if (product.backend() == Platform::Backend::PostgreSQL)
            Run(product, QStringLiteral("ANALYZE staging.ScheduleStaging"));
        // The staged names resolved by key in the program, then set by one join of the season's
        // staged games with the names found.
        const KeyedIds teams(product, QStringLiteral("SELECT TeamID, Team FROM Team WHERE SportID = ? ORDER BY TeamID"),
                             {lSportID});
        // Gathers the away and home names in one list, since both are looked up among the same
        // sport's teams. The season's spellings stand in both halves of the UNION, so their values
        // are passed twice.
        const Platform::BulkRows teamRows =
            NameRows(product,
                     StagedTexts(product,
                                 QStringLiteral("SELECT SS.AwayTeam FROM staging.ScheduleStaging SS WHERE SS.Season ") +
                                     ofSeason.in +
                                     QStringLiteral(" UNION SELECT SS.HomeTeam FROM staging.ScheduleStaging SS "
                                                    "WHERE SS.Season ") +
                                     ofSeason.in,
                                 ofSeason.values + ofSeason.values),
                     teams);
        // The values follow the order of the placeholders in the update: season, away names, home
        // names, then the week names if there are any, and the season's spellings last. The team
        // rows appear twice because the statement joins them once per side.
        QVariantList values = QVariantList{lSeasonID} + teamRows.Parameters() + teamRows.Parameters();
        QString weekJoin;
        if (byWeek) {
            const Platform::BulkRows weekRows = NameRows(
                product,
                StagedTexts(product, QStringLiteral("SELECT DISTINCT SS.Week FROM staging.ScheduleStaging SS WHERE SS.Season ") +
                                         ofSeason.in,
                            ofSeason.values),
                KeyedIds(product, QStringLiteral("SELECT WeekID, Week FROM Week ORDER BY WeekID")));
            // An outer join like those for the teams: a game with an unknown week stays in the
            // result with a null week and can be listed afterwards.
            weekJoin = QStringLiteral(" LEFT JOIN ") + NameSource(weekRows, QStringLiteral("W")) +
                       QStringLiteral(" ON W.Name = S2.Week");
            values += weekRows.Parameters();
        }
        // Sets all identifiers of the season's games in one statement. The outer joins keep games
        // with an unknown team, whose column becomes null, so a value from an earlier run is
        // overwritten. The week parts are put in together or not at all, or the placeholders and
        // values would no longer agree.
        Run(product,
            QStringLiteral("UPDATE staging.ScheduleStaging AS SS SET SeasonID = ?, ") +
                (byWeek ? QStringLiteral("WeekID = R.WeekID, ") : QString()) +
                QStringLiteral("AwayTeamID = R.AwayID, HomeTeamID = R.HomeID FROM (SELECT S2.ScheduleStagingID AS StagedID, "
                               "A.ID AS AwayID, H.ID AS HomeID") +
                (byWeek ? QStringLiteral(", W.ID AS WeekID") : QString()) +
                QStringLiteral(" FROM staging.ScheduleStaging S2 LEFT JOIN ") + NameSource(teamRows, QStringLiteral("A")) +
                QStringLiteral(" ON A.Name = S2.AwayTeam LEFT JOIN ") + NameSource(teamRows, QStringLiteral("H")) +
                QStringLiteral(" ON H.Name = S2.HomeTeam") + weekJoin + QStringLiteral(" WHERE S2.Season ") + ofSeason.in +
                QStringLiteral(") AS R WHERE SS.ScheduleStagingID = R.StagedID"),
            values + ofSeason.values);

        QString conflicts;
        Recordset rs;
        // Queried before the delete below takes the rows out of staging, since the report needs
        // their names and dates. DISTINCT lists a staged game once even if it clashes with several
        // stored ones.
        rs.Open(QStringLiteral("SELECT DISTINCT SS.ScheduleStagingID, SS.AwayTeam, SS.HomeTeam, SS.GameDate ") +
                    ConflictSource(byWeek, ofSeason.in) + QStringLiteral(" ORDER BY SS.GameDate, SS.ScheduleStagingID"),
                product, ofSeason.values);
        if (!rs.IsEOF()) {
            // A clashing game removed here reaches neither the insert nor the list of unresolved
            // games, so it appears in the report under one heading. The ORDER BY belongs to the
            // listing and is not part of the shared text.
            Run(product,
                QStringLiteral("DELETE FROM staging.ScheduleStaging WHERE ScheduleStagingID IN (SELECT SS.ScheduleStagingID ") +
                    ConflictSource(byWeek, ofSeason.in) + QStringLiteral(")"),
                ofSeason.values);
            conflicts = QStringLiteral("These games weren't loaded since the away or home team is playing a different") +
                        kCrLf +
                        QStringLiteral("oppenent on the game date. You may have entered these in error in your sports "
                                       "book. ") +
                        kCrLf + IssuesRuleLine() + kCrLf;
            for (; !rs.IsEOF(); rs.MoveNext())
                conflicts += GameText(rs) + kCrLf;
        }

        // The season's games already stored that the staged games name are marked for the web
        // before the new ones go in (those are inserted marked), so the marking meets only games
        // stored before this load: from the staged games to the season's, through its index.
        if (!m_switches.bNoWeb)
            Run(product, QStringLiteral("UPDATE Schedule SET Web = 1 WHERE ScheduleID IN (SELECT Sch.ScheduleID "
                                        "FROM staging.ScheduleStaging SS INNER JOIN Schedule Sch ON Sch.SeasonID = ? "
                                        "AND Sch.GameDate = SS.GameDate AND Sch.AwayTeamID = SS.AwayTeamID AND "
                                        "Sch.HomeTeamID = SS.HomeTeamID WHERE COALESCE(Sch.Web, 0) = 0 AND SS.Season ") +
                             ofSeason.in + QStringLiteral(")"),
                QVariantList{lSeasonID} + ofSeason.values);

        // The season's games as stored before the insert, read once: probed game by game, the
        // table the insert fills would be walked again for every staged game (the server plans it
        // as it was, empty for a new season).
        Run(product,
            QStringLiteral("WITH Stored AS MATERIALIZED (SELECT GameDate, AwayTeamID, HomeTeamID FROM Schedule "
                           "WHERE SeasonID = ?) "
                           "INSERT INTO Schedule (SeasonID, WeekID, GameDate, GameTime, AwayTeamID, HomeTeamID, Odds, Web, "
                           "IgnoreWeb) SELECT CAST(? AS INTEGER), SS.WeekID, SS.GameDate, SS.GameTime, SS.AwayTeamID, "
                           "SS.HomeTeamID, SS.Odds, ") +
                (m_switches.bNoWeb ? QStringLiteral("0") : QStringLiteral("1")) +
                QStringLiteral(", COALESCE(SS.IgnoreWeb, 0) FROM staging.ScheduleStaging SS WHERE SS.Season ") + ofSeason.in +
                QStringLiteral(" AND COALESCE(SS.AwayTeamID, 0) <> 0 AND COALESCE(SS.HomeTeamID, 0) <> 0 ") +
                (byWeek ? QStringLiteral("AND COALESCE(SS.WeekID, 0) <> 0 ") : QString()) +
                QStringLiteral("AND NOT EXISTS (SELECT 1 FROM Stored Sch WHERE Sch.GameDate = SS.GameDate AND "
                               "Sch.AwayTeamID = SS.AwayTeamID AND Sch.HomeTeamID = SS.HomeTeamID)"),
            QVariantList{lSeasonID, lSeasonID} + ofSeason.values);

        // Uses the same conditions as the insert turned round, so a game left out for want of a
        // team or week turns up here. In a season by date a missing week is no reason to list a
        // game.
        rs.Open(QStringLiteral("SELECT * FROM staging.ScheduleStaging WHERE (COALESCE(SeasonID, 0) = 0 OR ") +
                    (byWeek ? QStringLiteral("COALESCE(WeekID, 0) = 0 OR ") : QString()) +
                    QStringLiteral("COALESCE(AwayTeamID, 0) = 0 OR COALESCE(HomeTeamID, 0) = 0) AND Season ") +
                    ofSeason.in + QStringLiteral(" ORDER BY GameDate, ScheduleStagingID"),
                product, ofSeason.values);
        if (!rs.IsEOF()) {
            issues = QStringLiteral("These games weren't loaded since the away or home team could not be resolved: ") + kCrLf +
                     IssuesRuleLine() + kCrLf;
            for (; !rs.IsEOF(); rs.MoveNext()) {
                const QString game = GameText(rs);
                // The three tests are independent, so a game with both teams unknown gives two
                // lines, and a third if its week is missing too.
                if (StagedInt(rs, QStringLiteral("AwayTeamID")) == 0)
                    issues += QStringLiteral("Could not set away team info for the ") + game + QStringLiteral(" game") + kCrLf;
                if (StagedInt(rs, QStringLiteral("HomeTeamID")) == 0)
                    issues += QStringLiteral("Could not set home team info for the ") + game + QStringLiteral(" game") + kCrLf;
                if (byWeek && StagedInt(rs, QStringLiteral("WeekID")) == 0)
                    issues += QStringLiteral("Could not week info for the ") + game + QStringLiteral(" game") + kCrLf;
            }
        }
        // The clashes follow the unresolved games, with blank lines between the two parts if both
        // are present.
        if (!conflicts.isEmpty())
            issues += (issues.isEmpty() ? QString() : kCrLf + kCrLf) + conflicts;
        // Committed although there may be issues: games that were left out do not undo those that
        // were loaded.
        unit.Commit();
    } catch (const CorbaltError &e) {
        refused(e);
        fail();
        return false;
    }
    // Only queued at this point. The dialog opens when the outermost transaction has ended, so it
    // may come after later seasons have been loaded.
    if (!issues.isEmpty())
        sayIssues(QStringLiteral("Problem Loading ") + season + QStringLiteral(" Season"),
                  QStringLiteral("The following issues were encountered:") + kCrLf + kCrLf + issues);
    return true;
}

} // namespace Corbalt::Loader
