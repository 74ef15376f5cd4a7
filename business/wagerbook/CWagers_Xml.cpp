// The XML wager file: wagers written out to another system, and wagers of another system added
// to the book. The text rules of the file are in WagerXmlFile.h.

#include "business/wagerbook/CWagers.h"

#include "business/accounts/CCustomBets.h"
#include "business/accounts/CPlayer.h"
#include "business/datacore/BookNames.h"
#include "business/datacore/CCorbalt.h"
#include "business/datacore/FieldValues.h"
#include "business/datacore/modCorbalt.h"
#include "business/games/CSchedules.h"
#include "business/reference/CSeason.h"
#include "business/reference/CTeam.h"
#include "business/tickets/TicketText.h"
#include "business/wagerbook/CWager.h"
#include "business/wagerbook/WagerXmlFile.h"
#include "common/CCommon.h"
#include "common/CLogFile.h"
#include "common/Clock.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/MoneyText.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/web/XmlDocument.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QHash>
#include <QMetaMethod>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace Corbalt {

using namespace Platform;

namespace {

using FieldValues::KeyOf;
using FieldValues::FieldText;
using FieldValues::FieldValue;

// The file's helpers below raise the members' failure too.
constexpr std::uint32_t kXmlFileFailed = CWagers::kXmlFileFailed;
// Number carried by failures of the database lookups and of the export marking. A direct caller of
// those members sees it; inside XMLExport and XMLImport the outer catch replaces it with
// kXmlFileFailed and keeps only the description.
constexpr std::uint32_t kXmlLookupFailed = ObjectError(2004);
const QString kExportSource = QStringLiteral("Export XML file");
const QString kImportSource = QStringLiteral("Import XML file");
using BookNames::kFuture;
const QString &kLineEnd = kCrLf;
const QString kRule = QString(100, u'=');

// An element to write: attributes in the order given, then its text or its children.
struct Node
{
    QString name;
    QList<std::pair<QString, QString>> attributes;
    QString text;
    QList<Node> children;

    // The returned reference points into the children list, so a further Add on the same parent
    // may reallocate that list and leave the reference dangling. Finish with it before the parent
    // gets another child, as WriteWagerElement does with Picks, the last child it adds.
    Node &Add(Node child)
    {
        children.append(std::move(child));
        return children.last();
    }
};

Node Element(const QString &name, const QString &text = QString(), QList<std::pair<QString, QString>> attributes = {})
{
    return Node{name, std::move(attributes), text, {}};
}

// Writes depth first: attributes must follow the start tag at once, then text, then children. No
// document declaration is written here, so the same function serves for the root of a new file and
// for elements placed inside an existing one.
void Write(QXmlStreamWriter &writer, const Node &node)
{
    writer.writeStartElement(node.name);
    for (const auto &[name, value] : node.attributes)
        writer.writeAttribute(name, value);
    // Writing even an empty string would make QXmlStreamWriter close the start tag. Skipping it
    // lets an element without text or children come out in the short form, such as <Picks/>.
    if (!node.text.isEmpty())
        writer.writeCharacters(node.text);
    for (const Node &child : node.children)
        Write(writer, child);
    writer.writeEndElement();
}

// Written whole under a temporary name first, so a failure never leaves half a file.
void SaveBytes(const QByteArray &bytes, const QString &fileName, const QString &source)
{
    QSaveFile file(fileName);
    // The tests run left to right, so commit is reached only after the open succeeded and the full
    // byte count was accepted. When one of them fails, the throw destroys the QSaveFile
    // uncommitted, which discards the temporary file and leaves the target as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw CorbaltError(kXmlFileFailed, source, QStringLiteral("Could not write %1: %2").arg(fileName, file.errorString()));
}

// Returns false when the file cannot be opened and leaves bytes untouched; the wording of the
// failure is left to the caller, since export and import report it differently.
bool ReadBytes(const QString &fileName, QByteArray &bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return true;
}

QString AmountOrEmpty(const QVariant &value)
{
    // A blank column stays an empty element, which keeps "no amount stored" apart from a stored
    // amount of zero.
    return Variant::TrimmedText(value).isEmpty() ? QString() : WagerXml::AmountText(StoredMoney(value));
}

// Accepts a column as a date-time, a date or text, because the value's type depends on what the
// recordset delivers. Text that is not a date, like a null value, ends as an empty string and not
// as an error.
QString DateText(const QVariant &value)
{
    QDate date;
    if (value.typeId() == QMetaType::QDateTime)
        date = value.toDateTime().date();
    else if (value.typeId() == QMetaType::QDate)
        date = value.toDate();
    else if (const QString text = Variant::TrimmedText(value); Conv::IsDate(text))
        date = Conv::DateValue(text);
    // GetEarliestGameDate parses this text back with the same MM/dd/yyyy pattern, so the two
    // patterns must change together.
    return date.isValid() ? date.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

using FieldValues::SetField;

} // namespace

// One export or import: its log, the lookups it reads through and what they have read.
struct CWagers::XmlRun
{
    // The lookup objects share the caller's connection, so what they read comes from the same book
    // as the wagers themselves.
    explicit XmlRun(const Connection &connection)
    {
        players.SetActiveConnection(connection);
        customBets.SetActiveConnection(connection);
        seasons.SetActiveConnection(connection);
        games.SetActiveConnection(connection);
        teams.SetActiveConnection(connection);
        corbalt.SetActiveConnection(connection);
    }
    // Covers the paths that leave without closing the log, such as the early returns of XMLExport.
    // The run cannot be copied, because two copies would close the same log number.
    ~XmlRun() { CloseLog(); }
    XmlRun(const XmlRun &) = delete;
    XmlRun &operator=(const XmlRun &) = delete;

    void OpenLog(const QString &sXmlFile)
    {
        // The log's name is derived from the XML file's name. A result of zero or less becomes 0,
        // the value that makes Log and CloseLog do nothing, so the run goes on without a log.
        const qint16 opened = log.OpenLogFile(FileActionType::Initialize, WagerXml::LogFileName(sXmlFile));
        logFile = opened > 0 ? opened : 0;
    }
    // A failure to write the log is not reported: the events still tell the caller.
    void Log(const QString &entry, bool bShowTime)
    {
        if (logFile > 0)
            log.UpdateLogFile(logFile, entry, bShowTime);
    }
    void CloseLog()
    {
        if (logFile > 0)
            log.CloseLogFile(logFile);
        // Back to 0 so that a second call has no effect: the import closes the log itself, and the
        // destructor calls this again.
        logFile = 0;
    }

    // Reads a team once per run and remembers the answer. A team that is not found is remembered
    // as an empty name, so it is not looked up again, and an ID of 0 gives an empty name without a
    // query.
    QString TeamName(qint32 teamID)
    {
        if (teamID == 0)
            return QString();
        auto found = teamNames.constFind(teamID);
        if (found == teamNames.constEnd()) {
            const QString name = teams.GetTeams(0, teamID) && !teams.rstData().IsEOF()
                ? Variant::TrimmedText(teams.rstData().Value(QStringLiteral("Team")))
                : QString();
            found = teamNames.insert(teamID, name);
        }
        return *found;
    }
    // The trimmed second column of the list's row; "Unknown" when there is none.
    QString ListText(GetDataType kind, qint32 id, QHash<qint32, QString> &cache)
    {
        auto found = cache.constFind(id);
        if (found == cache.constEnd()) {
            Recordset rows = corbalt.GetData(kind, nullptr, id);
            found = cache.insert(id, rows.IsOpen() && !rows.IsEOF() ? Variant::TrimmedText(rows.Field(1).Value())
                                                                   : QStringLiteral("Unknown"));
        }
        return *found;
    }
    // Reads the key in the first column of the list's first row, or 0 when the list gives no row.
    // The import uses it to learn the keys it stores for Over and Under.
    qint32 ListKey(GetDataType kind)
    {
        Recordset rows = corbalt.GetData(kind);
        return rows.IsOpen() && !rows.IsEOF() ? KeyOf(Conv::Val(Variant::TrimmedText(rows.Field(0).Value()))) : 0;
    }

    CLogFile log;
    qint16 logFile = 0;
    bool includeIDs = false;
    CPlayer players;
    CCustomBets customBets;
    CSeason seasons;
    CSchedules games;
    CTeam teams;
    CCorbalt corbalt;
    QHash<qint32, QString> teamNames;
    QHash<qint32, QString> resultTexts;
    QHash<qint32, QString> overUnderTexts;
    QList<Node> wagers; // the Wager elements written by this export
    qint32 overID = 0;
    qint32 underID = 0;
};

// Holds references to strings local to WriteWagerElement, so it must not outlive the call that
// builds it. It carries the wager's data into CreatePickElement and the finished element back out.
struct CWagers::XmlPick
{
    CPick &pick;
    const QString &betType;
    const QString &wagerResult;
    qint16 period;
    Node element; // the Pick with its Season and Game, filled by CreatePickElement
};

struct CWagers::XmlNode
{
    // A QDomElement is a handle onto the document's node, so copying an XmlNode copies no part of
    // the tree.
    QDomElement element;

    // The first child element of that exact name; a missing one ends the import.
    XmlNode Child(const QString &name) const
    {
        const QDomElement child = element.firstChildElement(name);
        if (child.isNull())
            throw CorbaltError(kXmlFileFailed, kImportSource,
                               QStringLiteral("The element %1 has no %2 element.").arg(element.tagName(), name));
        return XmlNode{child};
    }
    QString Text() const { return element.text(); }
    QString Attribute(const QString &name) const
    {
        // Tells a missing attribute, which ends the import, from an empty one, which is returned
        // as empty text. Files exported without IDs still carry their id attributes, with nothing
        // in them.
        if (!element.hasAttribute(name))
            throw CorbaltError(kXmlFileFailed, kImportSource,
                               QStringLiteral("The element %1 has no %2 attribute.").arg(element.tagName(), name));
        return element.attribute(name);
    }
    // The child elements in document order; comments and other nodes are passed over.
    QList<XmlNode> Elements() const
    {
        QList<XmlNode> result;
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            result.append(XmlNode{child});
        return result;
    }
};

// ---- Export -------------------------------------------------------------------------------------

QStringList CWagers::GetWagersToExport()
{
    try {
        Recordset rows;
        modCorbalt::NewRecordset(rows, m_connection);
        // "R" is the waiting status. The marking at the end of XMLExport replaces it with "E",
        // after which this query no longer finds the wager.
        rows.Open(QStringLiteral("SELECT WagerID FROM Wager WHERE ExportStatus = ? ORDER BY WagerID"), m_connection,
                  QVariantList{QStringLiteral("R")});
        QStringList result;
        for (; !rows.IsEOF(); rows.MoveNext())
            result.append(Variant::TrimmedText(rows.Field(0).Value()));
        return result;
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        throw CorbaltError(kXmlLookupFailed, QStringLiteral("Get Wagers To Extract"), e.Description());
    }
}

// Opens no transaction of its own: XMLExport holds the BookWrite around the whole series of calls
// and commits it. An ID of zero or less returns false before the book is touched.
bool CWagers::SetExportStatus(qint32 lWagerID, const QString &sStatus)
{
    if (lWagerID <= 0)
        return false;
    try {
        // Only ever a part of the export's marking.
        BookWrite::Require(m_connection, QStringLiteral("Set Extract Status"));
        Command(m_connection)
            .Execute(QStringLiteral("UPDATE Wager SET ExportStatus = ?, ExportDate = ? WHERE WagerID = ?"),
                     QVariantList{sStatus, modCorbalt::GetServerDate(m_connection), lWagerID});
        return true;
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        throw CorbaltError(kXmlLookupFailed, QStringLiteral("Set Extract Status"), e.Description());
    }
}

// Writes a file holding just an empty Wagers root, so that XMLExport can treat a new file and an
// appended one alike: both are read, extended behind the root's last child and saved. The import
// later reads createdBy as the label for its messages.
bool CWagers::CreateWagerXMLFile(const QString &sFileName)
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    Write(writer, Element(QStringLiteral("Wagers"), QString(),
                          {{QStringLiteral("createdBy"), QStringLiteral("XQBM")},
                           {QStringLiteral("createDate"), Clock::Now().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))}}));
    SaveBytes(bytes, sFileName, QStringLiteral("Create XML file"));
    return true;
}

// For callers that do not need the list of waiting wagers. A null WagerIDs still exports and marks
// the waiting wagers; their keys are just not handed back.
bool CWagers::XMLExport(const QString &XMLFileName, QStringList *WagerIDs, bool bLog, bool bIncludeIDs, bool bAppend)
{
    QStringList waiting;
    return XMLExport(XMLFileName, WagerIDs, bLog, bIncludeIDs, bAppend, waiting);
}

// A null WagerIDs exports the wagers waiting in the book, hands their keys back in WaitingList and
// marks them afterwards; a given list leaves WaitingList and the export status alone. False can
// also mean that the file was written but one of the keys had no wager. Other failures are thrown.
bool CWagers::XMLExport(const QString &XMLFileName, QStringList *WagerIDs, bool bLog, bool bIncludeIDs, bool bAppend,
                        QStringList &WaitingList)
{
    XmlRun run(m_connection);
    run.includeIDs = bIncludeIDs;
    bool failed = false;
    // Tells the listener and the log, and makes the result false, but does not end the run; the
    // callers below return by themselves.
    const auto reportError = [&](const QString &message) {
        Q_EMIT XMLEvent(message, true);
        run.Log(QStringLiteral("*** ERROR - ") + message, true);
        failed = true;
    };
    try {
        CCommon common;
        // Without bAppend the old file goes first, and a new one with an empty root takes its
        // place below. Both happen before the keys are known, so a run that finds nothing to
        // export still leaves that empty file.
        if (!bAppend && common.FileExists(XMLFileName))
            common.FileDelete(XMLFileName);
        if (bLog)
            run.OpenLog(XMLFileName);
        if (!common.FileExists(XMLFileName))
            CreateWagerXMLFile(XMLFileName);

        const bool waitingList = WagerIDs == nullptr;
        // A run with no screen: the marking of what it exported stands on the book as the run
        // begins reading.
        TakeReadMark();
        if (waitingList)
            WaitingList = GetWagersToExport();
        // Both choices are existing lists, so this binds to one of them without a copy. From here
        // on the two kinds of run are treated the same until the marking.
        const QStringList &keys = waitingList ? WaitingList : *WagerIDs;
        if (keys.isEmpty()) {
            reportError(QStringLiteral("No wagers to export"));
            return false;
        }
        run.Log(QStringLiteral("Export Start"), true);

        // The file as it stands: one that is not well-formed XML (or declares a DTD) is not touched.
        QByteArray existing;
        QDomDocument parsed;
        QString why;
        // The existing bytes are kept beside the parsed document: the document serves to check the
        // file, while the merged file is built from the bytes.
        if (!ReadBytes(XMLFileName, existing) || !WagerXml::ParseDocument(existing, parsed, why)) {
            reportError(QStringLiteral("Could not load XML file ") + XMLFileName);
            return false;
        }
        if (parsed.documentElement().tagName() != QLatin1String("Wagers"))
            throw CorbaltError(kXmlFileFailed, kExportSource,
                               QStringLiteral("%1 holds no Wagers element.").arg(XMLFileName));

        for (const QString &entry : keys) {
            bool number = false;
            // Surrounding blanks are allowed, but the rest must be a whole number: " 17 " is wager
            // 17, while "17a" throws. That ends the export before the file is extended, whereas a
            // number without a wager is logged and passed over.
            const qint32 key = entry.trimmed().toInt(&number);
            if (!number)
                throw CorbaltError(kXmlFileFailed, kExportSource, QStringLiteral("\"%1\" is not a wager ID.").arg(entry));
            // A key of 0 would ask for every wager: it names none.
            if (key > 0)
                GetWagers(key, WagerSearchType::MadePicksOnly);
            // The key is tested first because for a key of zero or less GetWagers was not called,
            // and m_rstData would still hold whatever was read before it.
            if (key <= 0 || m_rstData.IsEOF()) {
                run.Log(QStringLiteral("*** ERROR - Wager ID %1 does not exist").arg(entry), true);
                failed = true;
                continue;
            }
            CWager *wager = Item(QString::number(key));
            if (!wager)
                throw CorbaltError(kXmlFileFailed, kExportSource,
                                   m_errors.isEmpty() ? QStringLiteral("The wager %1 could not be read.").arg(key)
                                                      : m_errors.last());
            // The period comes from the recordset GetWagers has just filled, so it has to be read
            // before the next key replaces that recordset.
            const qint16 period =
                static_cast<qint16>(WagerXml::LeadingNumber(Variant::TrimmedText(m_rstData.Value(QStringLiteral("Period")))));
            // Only collects the element in run.wagers. Nothing reaches the file until the loop is
            // through, so a wager that throws leaves the existing file without a part of this
            // batch.
            WriteWagerElement(run, *wager, period);
            const QString message = QStringLiteral("Exported XQBM Wager ID ") + entry.trimmed();
            Q_EMIT XMLEvent(message, false);
            run.Log(message, true);
        }

        // The file again, with the new wagers behind the root's last child.
        QByteArray merged;
        // Works on the bytes read before the loop, with the collected wagers written in the order
        // of the keys. The result goes to a buffer first and replaces the file in one step through
        // SaveBytes.
        Platform::Xml::AppendToRoot(existing, merged, [&run](QXmlStreamWriter &out) {
            for (const Node &node : run.wagers)
                Write(out, node);
        });
        SaveBytes(merged, XMLFileName, kExportSource);
        run.Log(QStringLiteral("Export Complete"), true);

        if (waitingList) {
            Q_EMIT XMLEvent(QStringLiteral("Validating wager export..."), false);
            QByteArray saved;
            QDomDocument document;
            // The marking follows what the saved file really holds, read back from disk, and not
            // the list of keys. A waiting wager that was not found has no element there and so is
            // not marked.
            if (!ReadBytes(XMLFileName, saved) || !WagerXml::ParseDocument(saved, document, why))
                throw CorbaltError(kXmlFileFailed, kExportSource, QStringLiteral("Could not read %1 again: %2").arg(XMLFileName, why));
            // Every wager of the file is marked, or none is.
            BookWrite transaction(m_connection, kExportSource, m_readMark);
            // Goes through the whole root, so after an appending run the wagers from earlier runs
            // in the same file are marked again too, with a new export date.
            for (QDomElement wager = document.documentElement().firstChildElement(); !wager.isNull();
                 wager = wager.nextSiblingElement()) {
                const QDomElement id = wager.firstChildElement(QStringLiteral("XQBMWagerID"));
                // A throw here leaves before Commit, so the marks already set in this loop do not
                // stand, although the file itself has been saved.
                if (id.isNull())
                    throw CorbaltError(kXmlFileFailed, kExportSource,
                                       QStringLiteral("A wager of %1 has no XQBMWagerID.").arg(XMLFileName));
                SetExportStatus(KeyOf(WagerXml::LeadingNumber(id.text().trimmed())), QStringLiteral("E"));
            }
            transaction.Commit();
            Q_EMIT XMLEvent(QStringLiteral("Validation complete"), false);
        }
        return !failed;
    } catch (const CorbaltError &e) {
        run.CloseLog();
        // A refused write keeps its own number so that the caller can tell it from a file problem;
        // other errors take the file's number.
        if (e.Number() == WriteGuard::kWriteRefused)
            throw e.withSource(kExportSource);
        throw CorbaltError(kXmlFileFailed, kExportSource, e.Description());
    }
}

// Builds the complete Wager element in memory and appends it to run.wagers. The player, the custom
// bet and the wager result must be stored, or the whole export ends with a throw; a team that is
// not found merely gives an empty name.
void CWagers::WriteWagerElement(XmlRun &run, CWager &oWager, qint16 iPeriod)
{
    const CFields &fields = oWager.Fields();
    // With IDs switched off the id attributes are still written, but empty, so the file has the
    // same shape either way. XQBMWagerID is an element outside this rule, because the marking
    // after the export reads it.
    const auto id = [&run](const QString &value) { return run.includeIDs ? value : QString(); };
    const qint32 playerID = KeyOf(WagerXml::LeadingNumber(FieldText(fields, QStringLiteral("PlayerID"))));
    const qint32 customBetID = KeyOf(WagerXml::LeadingNumber(FieldText(fields, QStringLiteral("CustomBetID"))));
    const qint32 resultID = KeyOf(WagerXml::LeadingNumber(FieldText(fields, QStringLiteral("WagerResultID"))));

    if (playerID == 0 || !run.players.GetPlayers(playerID) || run.players.rstData().IsEOF())
        throw CorbaltError(kXmlFileFailed, kExportSource, QStringLiteral("The player %1 is not stored.").arg(playerID));
    const QString alias = Variant::TrimmedText(run.players.rstData().Value(QStringLiteral("Alias")));

    run.customBets.GetCustomBets(Unit, 0, customBetID);
    Recordset &bet = run.customBets.rstData();
    // A key of 0 is refused whatever the recordset holds at this point. The bet reference stays in
    // use below for the teaser points, so run.customBets must not be read again before then.
    if (customBetID == 0 || bet.IsEOF())
        throw CorbaltError(kXmlFileFailed, kExportSource,
                           QStringLiteral("The custom bet %1 is not stored.").arg(customBetID));
    const QString description = Variant::TrimmedText(bet.Value(QStringLiteral("Description")));

    Recordset result = run.corbalt.GetData(WagerResult, nullptr, resultID);
    if (!result.IsOpen() || result.IsEOF())
        throw CorbaltError(kXmlFileFailed, kExportSource, QStringLiteral("The wager result %1 is not stored.").arg(resultID));
    const QString resultText = Variant::TrimmedText(result.Field(1).Value());

    // Teaser points enter the lines as bet: the spread points, and the total points (or the
    // spread points when the bet gives none of its own).
    double spreadPoints = 0;
    double totalPoints = 0;
    // The bet counts as a teaser when its type contains the word in upper or lower case. With
    // Points 6 and OUPoints reading as 0, both spreadPoints and totalPoints become 6; other bets
    // keep 0 for both and their lines change only by bought points.
    if (Variant::TrimmedText(bet.Value(QStringLiteral("Bet Type"))).toUpper().contains(QLatin1String("TEASER"))) {
        spreadPoints = WagerXml::LeadingNumber(Variant::TrimmedText(bet.Value(QStringLiteral("Points"))));
        totalPoints = WagerXml::LeadingNumber(Variant::TrimmedText(bet.Value(QStringLiteral("OUPoints"))));
        if (totalPoints == 0)
            totalPoints = spreadPoints;
    }

    QString balance = QStringLiteral("N/A");
    // Only a decided wager has a balance. A lost wager owes its stake less what was paid: with
    // WagerAmt 110 and AmtPaid 60, the amount 50 is followed by " To Manager". A won wager does
    // the same with PayOut and " To Player", and a difference of zero reads "Paid In Full".
    if (resultText == QLatin1String("Player Lost") || resultText == QLatin1String("Player Won")) {
        const bool lost = resultText == QLatin1String("Player Lost");
        const Currency owed = StoredMoney(FieldValue(fields, lost ? QStringLiteral("WagerAmt") : QStringLiteral("PayOut")))
            - StoredMoney(FieldValue(fields, QStringLiteral("AmtPaid")));
        balance = owed.IsZero() ? QStringLiteral("Paid In Full")
                                : WagerXml::AmountText(owed) + (lost ? QStringLiteral(" To Manager") : QStringLiteral(" To Player"));
    }

    Node wager = Element(QStringLiteral("Wager"));
    wager.Add(Element(QStringLiteral("XQBMWagerID"), FieldText(fields, QStringLiteral("WagerID"))));
    wager.Add(Element(QStringLiteral("ExtWagerID"), FieldText(fields, QStringLiteral("ExtWagerID"))));
    wager.Add(Element(QStringLiteral("Player"), alias, {{QStringLiteral("id"), id(QString::number(playerID))}}));
    wager.Add(Element(QStringLiteral("BetType"), description, {{QStringLiteral("id"), id(QString::number(customBetID))}}));
    wager.Add(Element(QStringLiteral("WagerDate"), DateText(FieldValue(fields, QStringLiteral("AddDate")))));
    wager.Add(Element(QStringLiteral("WagerAmt"), AmountOrEmpty(FieldValue(fields, QStringLiteral("WagerAmt")))));
    wager.Add(Element(QStringLiteral("PayoutAmt"), AmountOrEmpty(FieldValue(fields, QStringLiteral("PayOut")))));
    wager.Add(Element(QStringLiteral("TotalPayout"), AmountOrEmpty(FieldValue(fields, QStringLiteral("TotalPayout")))));
    wager.Add(Element(QStringLiteral("WagerResult"), resultText, {{QStringLiteral("id"), id(QString::number(resultID))}}));
    wager.Add(Element(QStringLiteral("BalanceDue"), balance));
    wager.Add(Element(QStringLiteral("Period"), WagerXml::PeriodText(iPeriod)));
    // This reference stays valid because the wager gets no further child after Picks; an element
    // added behind it could move the list it points into.
    Node &picks = wager.Add(Element(QStringLiteral("Picks")));

    const bool future = description == kFuture;
    // One stored pick can give up to three Pick elements, one each for money line, spread and
    // total, with the same pick ID and the same game. The import brings them together again by
    // finding the same game for each.
    for (auto &pick : oWager.Picks()) {
        const auto text = [&pick](const char *name) { return pick->Text(QString::fromLatin1(name)); };
        const auto key = [&text](const char *name) { return KeyOf(WagerXml::LeadingNumber(text(name))); };
        // Bought points are a number column: the same text from either back-end ("0.5", not "0.50").
        const auto pointsText = [&text](const char *name) {
            const QString value = text(name);
            return value.isEmpty() ? value : WagerXml::PlainNumber(WagerXml::LeadingNumber(value));
        };
        // Makes one Pick element: CreatePickElement starts it with Season and Game, and the parts
        // that differ by type follow. Callers pass teamID already filtered by id, while
        // pickResultID is filtered here. The neighbouring text parameters have the same type, so
        // the compiler will not notice if two are swapped.
        const auto part = [&](const QString &teamID, const QString &team, const QString &pickType, qint32 pickResultID,
                              const QString &lineVig, const QString &line, const QString &buyVig, const QString &buyPoints) {
            XmlPick made{*pick, description, resultText, iPeriod, {}};
            CreatePickElement(run, made);
            made.element.Add(Element(QStringLiteral("TeamPicked"), team, {{QStringLiteral("id"), teamID}}));
            made.element.Add(Element(QStringLiteral("PickType"), pickType));
            made.element.Add(Element(QStringLiteral("PickResult"), run.ListText(WagerResult, pickResultID, run.resultTexts),
                                     {{QStringLiteral("id"), id(QString::number(pickResultID))}}));
            made.element.Add(Element(QStringLiteral("Line"), line, {{QStringLiteral("vig"), lineVig}}));
            made.element.Add(Element(QStringLiteral("BuyPoints"), buyPoints, {{QStringLiteral("vig"), buyVig}}));
            picks.Add(std::move(made.element));
        };
        // A future names an entity instead of a side in a game. Its price is taken from Line and
        // its result from LineResultID, and the continue keeps the other three types from being
        // written for it.
        if (future) {
            const qint32 entity = key("EntityID");
            part(id(QString::number(entity)), run.TeamName(entity), description, key("LineResultID"), QString(),
                 text("Line"), QString(), QString());
            continue;
        }
        if (key("MoneyLineTeamID") != 0) {
            const qint32 team = key("MoneyLineTeamID");
            part(id(QString::number(team)), run.TeamName(team), QStringLiteral("MoneyLine"), key("MoneyLineResultID"),
                 QString(), text("MoneyLine"), QString(), QString());
        }
        if (key("LineTeamID") != 0) {
            const qint32 team = key("LineTeamID");
            // The file carries the line as bet, with the teaser and bought points included. A
            // stored -7 with a 6 point teaser and 0.5 bought gives -0.5, and the import subtracts
            // both again to get back to -7.
            const double spread =
                WagerXml::LeadingNumber(text("Line")) + spreadPoints + WagerXml::LeadingNumber(text("LineBuyPoints"));
            part(id(QString::number(team)), run.TeamName(team), QStringLiteral("Spread"), key("LineResultID"),
                 text("LineVigAmt"), WagerXml::SpreadText(spread), text("LineBuyPointsPrice"), pointsText("LineBuyPoints"));
        }
        if (key("OverUnderID") != 0) {
            const QString side = run.ListText(OverUnderDesc, key("OverUnderID"), run.overUnderTexts);
            const double points = totalPoints + WagerXml::LeadingNumber(text("OUBuyPoints"));
            const double base = WagerXml::LeadingNumber(text("OUAmt"));
            // Extra points make a total easier to win, so they lower it for Over and raise it for
            // Under. A base of 45 with 6 teaser and 0.5 bought points is written as 38.5 for Over
            // and 51.5 for Under.
            const double total = side == QLatin1String("Over") ? base - points : base + points;
            part(QString(), side, QStringLiteral("OverUnder"), key("OUResultID"), text("OUVigAmt"),
                 WagerXml::PlainNumber(total), text("OUBuyPointsPrice"), pointsText("OUBuyPoints"));
        }
    }
    // Moving the wager ends the use of the picks reference, so this has to stay behind the loop.
    run.wagers.append(std::move(wager));
}

// Starts made.element afresh with the Pick, its Season and its Game, then leaves it for the caller
// to extend. It loads the game into run.games, replacing whatever game was read there before, and
// throws when the pick's game is not stored.
void CWagers::CreatePickElement(XmlRun &run, XmlPick &made)
{
    const auto id = [&run](const QString &value) { return run.includeIDs ? value : QString(); };
    CPick &pick = made.pick;
    const qint32 seasonID = KeyOf(pick.Number(QStringLiteral("SeasonID")));
    const qint32 scheduleID = KeyOf(pick.Number(QStringLiteral("ScheduleID")));

    made.element = Element(QStringLiteral("Pick"), QString(), {{QStringLiteral("id"), id(pick.Text(QStringLiteral("PickID")))}});
    made.element.Add(Element(QStringLiteral("Season"), run.seasons.SeasonDesc(seasonID),
                             {{QStringLiteral("id"), id(QString::number(seasonID))}}));

    run.games.GetGameInfo(scheduleID, made.betType);
    Recordset &game = run.games.rstData();
    if (scheduleID == 0 || !game.IsOpen() || game.IsEOF())
        throw CorbaltError(kXmlFileFailed, kExportSource, QStringLiteral("The game %1 is not stored.").arg(scheduleID));
    const auto value = [&game](const char *name) { return Variant::TrimmedText(game.Value(QString::fromLatin1(name))); };

    const bool future = made.betType == kFuture;
    QString away;
    QString home;
    if (!future) {
        // The score has to match the part of the game that was bet on. A period other than 0, 1 or
        // 2 leaves both scores empty, and the status below then does not become "Final" on their
        // account.
        switch (made.period) {
        case 0:
            away = value("AwayScore"), home = value("HomeScore");
            break;
        case 1:
            away = value("AwayScorePeriod1"), home = value("HomeScorePeriod1");
            break;
        case 2:
            away = value("AwayScorePeriod2"), home = value("HomeScorePeriod2");
            break;
        default:
            break;
        }
    }
    QString status;
    // The order decides which status wins: a postponed game stays "Postponed" even when it has
    // scores. "Final" needs the text of both scores, so a score of "0" counts as present. A future
    // has no score and is final once its result is no longer "Pending". If nothing matches,
    // gameStatus is empty.
    if (WagerXml::LeadingNumber(value("Postponed")) == 1)
        status = QStringLiteral("Postponed");
    else if (WagerXml::LeadingNumber(value("NotRegGame")) == 1)
        status = QStringLiteral("Final - Not Regulation Game");
    else if (future ? made.wagerResult != QLatin1String("Pending") : !away.isEmpty() && !home.isEmpty())
        status = QStringLiteral("Final");

    Node gameNode = Element(QStringLiteral("Game"), QString(), {{QStringLiteral("id"), id(QString::number(scheduleID))}});
    // For a future the team elements are still written, with empty text and attributes, so that a
    // Game has the same children for every bet type.
    gameNode.Add(Element(QStringLiteral("AwayTeam"), future ? QString() : value("Away Team"),
                         {{QStringLiteral("id"), future ? QString() : id(value("AwayTeamID"))}, {QStringLiteral("score"), away}}));
    gameNode.Add(Element(QStringLiteral("HomeTeam"), future ? QString() : value("Home Team"),
                         {{QStringLiteral("id"), future ? QString() : id(value("HomeTeamID"))}, {QStringLiteral("score"), home}}));
    gameNode.Add(Element(QStringLiteral("GameDateTime"),
                         Tickets::FormatGameDateTime(DateText(game.Value(QStringLiteral("GameDate"))), value("GameTime")),
                         {{QStringLiteral("gameStatus"), status}}));
    gameNode.Add(Element(QStringLiteral("Week"), value("Week")));
    made.element.Add(std::move(gameNode));
}

// ---- Import -------------------------------------------------------------------------------------

bool CWagers::ExtWagerIDExists(const QString &sExtWagerID, qint32 &lWagerID)
{
    try {
        Recordset rows;
        modCorbalt::NewRecordset(rows, m_connection);
        rows.Open(QStringLiteral("SELECT WagerID FROM Wager WHERE ExtWagerID = ? AND ExtWagerID <> '' ORDER BY WagerID"),
                  m_connection, QVariantList{sExtWagerID.trimmed()});
        if (rows.IsEOF())
            return false;
        lWagerID = KeyOf(Conv::Val(Variant::TrimmedText(rows.Field(0).Value())));
        return true;
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        throw CorbaltError(kXmlLookupFailed, QStringLiteral("External Wager Already Loaded"), e.Description());
    }
}

// The result is always true, so that a check can log its refusal and return false in one
// statement, as in "return !LogXMLImportError(...)".
bool CWagers::LogXMLImportError(XmlRun &run, const QString &sMessage)
{
    const QString message = QStringLiteral("*** ERROR - ") + sMessage;
    Q_EMIT XMLEvent(message, true);
    run.Log(message + kLineEnd + kRule, false);
    return true;
}

// The listener gets one line that points to the log, and the log gets the details. Errors of the
// collection come first; only when it has none are those of the wager, its pick list and the
// single picks gathered.
void CWagers::LogXMLImportSaveErrors(XmlRun &run, CWagers &oNewWagers, const QString &sLabel,
                                     const QString &sExtWagerID)
{
    const auto list = [](const QStringList &messages) {
        QString text;
        for (const QString &message : messages)
            text += QStringLiteral("   * ") + message + kLineEnd;
        return text;
    };
    QString errors = list(oNewWagers.Errors());
    if (errors.isEmpty()) {
        if (CWager *wager = oNewWagers.Item(1)) {
            errors = list(wager->Errors()) + list(wager->Picks().Errors());
            for (auto &pick : wager->Picks()) {
                if (pick->Errors().isEmpty())
                    continue;
                if (!errors.isEmpty())
                    errors += kLineEnd;
                // Each pick with errors gets a heading of its own, the two teams underlined by 30
                // macron characters, because the messages alone would not say which game they
                // belong to.
                errors += pick->Text(QStringLiteral("Away Team")) + QStringLiteral(" @ ") + pick->Text(QStringLiteral("Home Team"))
                    + kLineEnd + QString(30, QChar(0x00AF)) + kLineEnd + list(pick->Errors()) + kLineEnd;
            }
        }
    }
    // Both values go into one arg call, which replaces the markers in a single pass. An external
    // ID that itself contains "%1" is therefore printed as it is.
    const QString head = QStringLiteral("*** ERROR - Could not import %1 Wager ID '%2'").arg(sLabel, sExtWagerID);
    Q_EMIT XMLEvent(head + QStringLiteral(" (see log file)"), true);
    run.Log(head + kLineEnd + errors + kRule, false);
}

// Gives the date under which the new wager is opened and later saved. Picks whose game is not
// stored are passed over, and without a usable date the answer is today, so the caller always gets
// a date.
QString CWagers::GetEarliestGameDate(XmlRun &run, const XmlNode &picks)
{
    const QDate today = Clock::Now().date();
    try {
        QDate earliest;
        for (const XmlNode &pick : picks.Elements()) {
            const qint32 scheduleID = KeyOf(WagerXml::LeadingNumber(pick.Child(QStringLiteral("Game")).Attribute(QStringLiteral("id"))));
            run.games.GetGameInfo(scheduleID, QString());
            Recordset &game = run.games.rstData();
            if (scheduleID == 0 || !game.IsOpen() || game.IsEOF())
                continue;
            const QString text = DateText(game.Value(QStringLiteral("GameDate")));
            const QDate date = QDate::fromString(text, QStringLiteral("MM/dd/yyyy"));
            // Compared as dates, not as text: in month-first text a January game would sort ahead
            // of one played the December before.
            if (date.isValid() && (earliest.isNull() || date < earliest))
                earliest = date;
        }
        return (earliest.isValid() ? earliest : today).toString(QStringLiteral("MM/dd/yyyy"));
    } catch (const CorbaltError &) {
        // The wager then meets the could-not-find-game check or a missing element.
        return today.toString(QStringLiteral("MM/dd/yyyy"));
    }
}

// Adds the file's wagers one at a time. A wager refused for its content makes the result false and
// the next one is still tried; a thrown error ends the run, but the wagers saved before it stay in
// the book.
bool CWagers::XMLImport(const QString &XMLFileName, bool bLog)
{
    XmlRun run(m_connection);
    try {
        // A run with no screen: every wager it saves stands on the book as the run begins reading.
        TakeReadMark();
        if (bLog)
            run.OpenLog(XMLFileName);
        run.Log(QStringLiteral("Import Start: ") + XMLFileName + kLineEnd + kRule, true);
        // Common ending for the paths that finish normally: writes the closing entry, closes the
        // log and passes the result through. No log entry can follow it.
        const auto done = [&run, &XMLFileName](bool result) {
            run.Log(QStringLiteral("Import Done: ") + XMLFileName + kLineEnd + kRule, true);
            run.CloseLog();
            return result;
        };

        if (!CCommon().FileExists(XMLFileName)) {
            Q_EMIT XMLEvent(QStringLiteral("Could not find ") + XMLFileName, true);
            run.Log(QStringLiteral("*** ERROR - Could not find ") + XMLFileName + kLineEnd + kRule, true);
            return done(false);
        }
        // Read once for the whole run, before any wager, because each total pick stores one of
        // these two keys.
        run.overID = run.ListKey(Over);
        run.underID = run.ListKey(Under);
        QByteArray bytes;
        QDomDocument document;
        QString why;
        if (!ReadBytes(XMLFileName, bytes) || !WagerXml::ParseDocument(bytes, document, why)) {
            Q_EMIT XMLEvent(QStringLiteral("Could not load XML file ") + XMLFileName, true);
            run.Log(QStringLiteral("*** ERROR - Could not load XML file ") + XMLFileName, true);
            return done(false);
        }

        const XmlNode root{document.documentElement()};
        if (root.element.tagName() != QLatin1String("Wagers"))
            throw CorbaltError(kXmlFileFailed, kImportSource, QStringLiteral("The file's root is not Wagers."));
        // The attribute must be there, but it may be blank. The label appears in messages and log
        // entries and plays no part in finding or storing a wager.
        QString label = root.Attribute(QStringLiteral("createdBy")).trimmed();
        if (label.isEmpty())
            label = QStringLiteral("External");

        bool result = true;
        // Takes each child element of the root as a wager, whatever its name; one that lacks the
        // expected children ends the import through XmlNode::Child.
        for (const XmlNode &wager : root.Elements()) {
            if (!ImportWager(run, wager, label))
                result = false;
        }
        return done(result);
    } catch (const CorbaltError &e) {
        // The reason stays in the log; the import ends here without its done entry.
        run.Log(QStringLiteral("*** ERROR - ") + e.Description() + kLineEnd + kRule, true);
        run.CloseLog();
        if (e.Number() == WriteGuard::kWriteRefused)
            throw e.withSource(kImportSource);
        throw CorbaltError(kXmlFileFailed, kImportSource, e.Description());
    }
}

// Returns false for a wager that was refused and logged, so that the import can go on with the
// next. It throws for a broken file structure, a failed lookup or a refused write, and that ends
// the import.
bool CWagers::ImportWager(XmlRun &run, const XmlNode &node, const QString &sLabel)
{
    // The required children are fetched before the first check, so a missing element ends the
    // import even when the wager would have been refused as already loaded.
    const QString external = node.Child(QStringLiteral("ExtWagerID")).Text().trimmed();
    const QString periodText = node.Child(QStringLiteral("Period")).Text();
    const XmlNode picks = node.Child(QStringLiteral("Picks"));
    const QString betType = node.Child(QStringLiteral("BetType")).Text();
    const QString playerText = node.Child(QStringLiteral("Player")).Text();
    const QString amountText = node.Child(QStringLiteral("WagerAmt")).Text();
    const QString about = QStringLiteral("(%1 WagerID = '%2'): ").arg(sLabel, external);

    // 1 to 3: the key, a wager not yet in the book, the period.
    if (external.isEmpty())
        return !LogXMLImportError(run, sLabel + QStringLiteral(" wager ID is missing"));
    qint32 existing = 0;
    if (ExtWagerIDExists(external, existing))
        return !LogXMLImportError(run, about + QStringLiteral("Wager already in XQBM (WagerID '%1')").arg(existing));
    const qint16 period = WagerXml::PeriodOf(periodText);
    if (period < 0)
        return !LogXMLImportError(run, about + QStringLiteral("Invalid Period [%1]").arg(periodText));

    const QString gameDate = GetEarliestGameDate(run, picks);
    // The teaser points are taken from the text of the bet type in the file. They are subtracted
    // or added below, to turn lines as bet back into the board's lines.
    const double teaserPoints = WagerXml::TeaserPointsOfText(betType);

    // Each wager gets a collection of its own, so its errors and save outcomes cannot mix with
    // those of another wager. It works on the same connection and keeps the read mark taken when
    // the import began.
    CWagers added;
    added.SetActiveConnection(m_connection);
    added.SetReadMark(m_readMark);
    // A wager on a game that is over is asked about by whoever answers this collection's question.
    if (isSignalConnected(QMetaMethod::fromSignal(&CWagers::GamesFinished)))
        connect(&added, &CWagers::GamesFinished, this, &CWagers::GamesFinished, Qt::DirectConnection);
    // Step 6 adds no picks: it looks for each game among the picks this new wager already has. The
    // date and period given here are handed to Save again and must be the same there.
    added.AddNew(CSeason::kTodaysGames, gameDate, period);
    CWager *wager = added.Item(1);
    if (!wager)
        throw CorbaltError(kXmlFileFailed, kImportSource,
                           added.Errors().isEmpty() ? QStringLiteral("The new wager could not be made.") : added.Errors().last());
    CFields &fields = wager->Fields();

    // 4 and 5: the player and the custom bet, found by their names.
    const qint32 playerID = run.players.GetPlayerIDByAlias(playerText);
    SetField(fields, QStringLiteral("PlayerID"), playerID == 0 ? QString() : QString::number(playerID));
    if (playerID == 0)
        return !LogXMLImportError(run, about + QStringLiteral("Invalid Player [%1]").arg(playerText));
    const qint32 customBetID = run.customBets.GetCustomBetIDByDesc(betType);
    // The wager itself is told its bet type as well as having the CustomBetID field set, and both
    // are done before the picks are filled in.
    wager->SetCustomBetID(customBetID);
    SetField(fields, QStringLiteral("CustomBetID"), customBetID == 0 ? QString() : QString::number(customBetID));
    if (customBetID == 0)
        return !LogXMLImportError(run, about + QStringLiteral("Invalid Bet Type [%1]").arg(betType));
    // Period 0 is stored as blank, not as "0".
    SetField(fields, QStringLiteral("Period"), period == 0 ? QString() : QString::number(period));
    // "1,234.50" is the amount 1234.50; anything else, an amount out of range included, is this
    // wager's refusal, never a number cut from its text.
    const std::optional<Currency> amount = WagerXml::AmountOf(amountText);
    if (!amount)
        return !LogXMLImportError(run, about + QStringLiteral("Invalid Wager Amount [%1]").arg(amountText));
    SetField(fields, QStringLiteral("WagerAmt"), amount->ToString());
    SetField(fields, QStringLiteral("ExtWagerID"), external);

    // 6: every pick on a game of the board.
    for (const XmlNode &pickNode : picks.Elements()) {
        const XmlNode game = pickNode.Child(QStringLiteral("Game"));
        const QString gameID = game.Attribute(QStringLiteral("id"));
        const double scheduleID = WagerXml::LeadingNumber(gameID);
        const QString awayTeam = game.Child(QStringLiteral("AwayTeam")).Text();
        const QString homeTeam = game.Child(QStringLiteral("HomeTeam")).Text();
        // The result is dropped on purpose: the call only insists that the element is there.
        // PickResult below is treated the same way, so neither the game time nor the result in the
        // file enters the book.
        game.Child(QStringLiteral("GameDateTime"));
        const XmlNode picked = pickNode.Child(QStringLiteral("TeamPicked"));
        const QString side = picked.Text();
        const QString teamID = QString::number(KeyOf(WagerXml::LeadingNumber(picked.Attribute(QStringLiteral("id")))));
        const QString kind = pickNode.Child(QStringLiteral("PickType")).Text();
        pickNode.Child(QStringLiteral("PickResult"));
        const XmlNode lineNode = pickNode.Child(QStringLiteral("Line"));
        const QString line = lineNode.Text().trimmed();
        const QString lineVig = lineNode.Attribute(QStringLiteral("vig")).trimmed();
        const XmlNode buyNode = pickNode.Child(QStringLiteral("BuyPoints"));
        const QString buyPoints = buyNode.Text().trimmed();
        const QString buyVig = buyNode.Attribute(QStringLiteral("vig")).trimmed();

        CPick *target = nullptr;
        for (auto &pick : wager->Picks()) {
            // Picks are matched by game alone, so several Pick elements for one game fill the same
            // stored pick. The first match is taken.
            if (pick->Number(QStringLiteral("ScheduleID")) == scheduleID) {
                target = pick.get();
                break;
            }
        }
        const bool known = kind == QLatin1String("MoneyLine") || kind == QLatin1String("Spread") || kind == QLatin1String("OverUnder");
        if (!target || !known)
            return !LogXMLImportError(run, about + QStringLiteral("Could not find game %1 vs %2 [GameID %3]")
                                                      .arg(awayTeam, homeTeam, gameID.trimmed()));
        // A money line is stored as its text; a spread or total is counted with, so "1e308" must
        // not be read as 1.
        const bool moneyLine = kind == QLatin1String("MoneyLine");
        // For a money line the 0 is just a placeholder that lets the check below pass; the line
        // itself is stored as text and this number is not used.
        const std::optional<double> asBet = moneyLine ? std::optional<double>(0) : WagerXml::LineOf(line);
        if (!asBet)
            return !LogXMLImportError(run, about + QStringLiteral("Invalid Line [%1] on game %2 vs %3 [GameID %4]")
                                                      .arg(line, awayTeam, homeTeam, gameID.trimmed()));
        CFields &columns = target->Fields();
        const double bought = WagerXml::LeadingNumber(buyPoints);
        // Each branch sets the columns of its own type and leaves the others alone. A spread and a
        // total on the same game therefore end up side by side in one pick, while a second spread
        // would overwrite the first.
        if (moneyLine) {
            SetField(columns, QStringLiteral("MoneyLineTeamID"), teamID);
            SetField(columns, QStringLiteral("MoneyLine"), line);
            SetField(columns, QStringLiteral("MoneyLineTie"), QString());
        } else if (kind == QLatin1String("Spread")) {
            SetField(columns, QStringLiteral("LineTeamID"), teamID);
            // Undoes the export's sum to get the stored line: -0.5 as bet, less 0.5 bought and 6
            // teaser points, is -7 again. The bought points are kept in their own column, so
            // leaving them in the line would count them twice.
            SetField(columns, QStringLiteral("Line"), WagerXml::PlainNumber(*asBet - bought - teaserPoints));
            SetField(columns, QStringLiteral("LineVigAmt"), lineVig);
            SetField(columns, QStringLiteral("LineBuyPoints"), buyPoints);
            SetField(columns, QStringLiteral("LineBuyPointsPrice"), buyVig);
        } else {
            const bool over = side == QLatin1String("Over");
            SetField(columns, QStringLiteral("OverUnderID"), QString::number(over ? run.overID : run.underID));
            // The signs are the reverse of the export's: 38.5 on Over with 0.5 bought and 6 teaser
            // points goes back to 45, and so does 51.5 on Under.
            SetField(columns, QStringLiteral("OUAmt"),
                     WagerXml::PlainNumber(over ? *asBet + bought + teaserPoints : *asBet - bought - teaserPoints));
            SetField(columns, QStringLiteral("OUVigAmt"), lineVig);
            SetField(columns, QStringLiteral("OUBuyPoints"), buyPoints);
            SetField(columns, QStringLiteral("OUBuyPointsPrice"), buyVig);
        }
        SetField(columns, QStringLiteral("PlayerSpecificLine"), 1);
    }

    // Save writes the wager and its picks in one transaction: a refused or failed wager leaves
    // nothing behind.
    bool saved = false;
    try {
        // A wager that breaks a rule comes back as false with its errors in the collection, while
        // a database failure arrives as an exception; both lead to the error log below.
        saved = added.Save({.seasonID = CSeason::kTodaysGames, .dateOrWeek = gameDate, .period = period});
    } catch (const CorbaltError &e) {
        // A user the manager disabled, or a book restored since the run began, ends the import:
        // every later wager would be refused the same way.
        if (e.Number() == WriteGuard::kWriteRefused)
            throw;
        // Another import that stored the same key in the meantime is the unique index's refusal.
        qint32 stored = 0;
        // Asked a second time because the check at the top was made before the save. If the key is
        // in the book now, the duplicate is reported instead of the database's own message.
        if (ExtWagerIDExists(external, stored))
            return !LogXMLImportError(run, about + QStringLiteral("Wager already in XQBM (WagerID '%1')").arg(stored));
        saved = false;
    }
    if (!saved) {
        LogXMLImportSaveErrors(run, added, sLabel, external);
        return false;
    }
    // The new key is taken from the save's first outcome, as the collection holds a single wager;
    // 0 is shown if no outcome was recorded.
    const qint32 wagerID = added.SaveOutcomes().isEmpty() ? 0 : added.SaveOutcomes().first().wagerID;
    const QString message = QStringLiteral("Loaded %1 Wager ID '%2' (XQBM WagerID = %3) ").arg(sLabel, external).arg(wagerID);
    Q_EMIT XMLEvent(message, false);
    run.Log(message + kLineEnd + kRule, false);
    return true;
}

} // namespace Corbalt
