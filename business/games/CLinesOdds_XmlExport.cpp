// The lines of a board written into an XML file that can collect many boards: one Games element
// per export under a root named after the sport.

#include "business/games/CLinesOdds.h"

#include "business/games/CSchedule.h"
#include "business/reference/CSport.h"
#include "common/CCommon.h"
#include "common/CLogFile.h"
#include "common/Clock.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/web/XmlDocument.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Corbalt {

namespace {

const QString kXmlExportSource = QStringLiteral("Export XML file");

// "CBB_Lines" and "CFB_Lines" for the college sports, else the sport's first three letters.
QString rootNameOf(const QString &sport)
{
    // Without the two college cases both sports would come out as NCA_Lines by the three-letter
    // rule, and a basketball file would accept football lines.
    if (sport.compare(QLatin1String("NCAA Basketball"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("CBB_Lines");
    if (sport.compare(QLatin1String("NCAA Football"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("CFB_Lines");
    // For example "NFL" gives NFL_Lines and "Hockey" gives HOC_Lines. XMLExport compares this name
    // with the root of an existing file, so changing the rule makes files written earlier be
    // refused.
    return sport.left(3).toUpper() + QStringLiteral("_Lines");
}

// 0 is the whole game and 1 the first half; any other number, 3 as well as 2, is written as the
// 2nd Half.
QString periodName(qint16 period)
{
    if (period == 0)
        return QStringLiteral("Full Game");
    return period == 1 ? QStringLiteral("1st Half") : QStringLiteral("2nd Half");
}

// Writes the file whole under a temporary name first, so a failure never leaves half a file.
void saveFile(const QByteArray &bytes, const QString &fileName)
{
    QSaveFile file(fileName);
    // The order matters: the temporary file is opened, must take every byte, and replaces the real
    // one at commit. If a step fails the later ones are not tried, and the uncommitted QSaveFile
    // discards its temporary file when it goes out of scope, leaving the old file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw CorbaltError(CLinesOdds::kXmlFailed, kXmlExportSource,
                           QStringLiteral("Could not write %1: %2").arg(fileName, file.errorString()));
}

// The game's start in the computer's zone, as the date "MM/dd/yyyy" and the time "h:mm AM".
// A time marked "ET" is Eastern time; another is taken as it stands; no time is midnight.
std::pair<QString, QString> localStart(const QString &dateText, const QString &timeText)
{
    QDate date = GameDateOf(dateText);
    QString time = timeText.trimmed().toUpper();
    QTime clock;
    if (time.endsWith(QLatin1String("ET"))) {
        time.remove(QStringLiteral("ET"));
        CCommon common;
        // The date goes in with the time, as a conversion can cross midnight: 10:30 PM Eastern is
        // usually 3:30 AM on the next day in London. That is why both the date and the clock are
        // taken from the result.
        const QString converted = common.ConvertTimeZone(dateText, time.trimmed(), QStringLiteral("Eastern Standard Time"),
                                                         QString());
        if (!converted.isEmpty() && Conv::IsDate(converted)) {
            const QDateTime local = Conv::CDate(converted);
            date = local.date();
            clock = local.time();
        } else {
            // Without a usable conversion the Eastern clock time is kept unconverted, and the date
            // stays the game's own.
            clock = GameTimeOf(time);
        }
    } else if (!time.isEmpty()) {
        clock = GameTimeOf(time);
    } else {
        clock = QTime(0, 0);
    }
    // The C locale writes AM and PM the same way whatever the language of the computer.
    const QLocale c = QLocale::c();
    // A date or time that can't be read is not dropped; its trimmed text goes into the file
    // instead.
    return {date.isValid() ? date.toString(QStringLiteral("MM/dd/yyyy")) : dateText.trimmed(),
            clock.isValid() ? c.toString(clock, QStringLiteral("h:mm AP")) : timeText.trimmed()};
}

} // namespace

// Works in stages: make sure a file with a root exists, read it, load the board, build the rows in
// memory, then merge and save. Returns true once the file is saved. Bad arguments and a file that
// can't be loaded raise XMLEvent and return false, while a CorbaltError from inside the try block
// is thrown again as kXmlFailed, so a caller has to handle both.
bool CLinesOdds::XMLExport(const QString &XMLFileName, qint32 lSeasonID, QString &sDateorWeek, qint16 iPeriod,
                           bool bLog, bool bIncludeIDs, bool bAppend)
{
    CLogFile log;
    qint16 logFile = 0;
    const auto writeLog = [&](const QString &entry) {
        if (logFile > 0)
            log.UpdateLogFile(logFile, entry, true);
    };
    // Setting the number to 0 makes later calls of both helpers do nothing, so a second close has
    // no effect.
    const auto closeLog = [&] {
        if (logFile > 0)
            log.CloseLogFile(logFile);
        logFile = 0;
    };

    // A new file replaces the old one; a missing file is no error.
    if (!bAppend && QFile::exists(XMLFileName))
        QFile::remove(XMLFileName);
    if (bLog) {
        const qint16 opened = log.OpenLogFile(FileActionType::Initialize, CLogFile::LogFileNameFor(XMLFileName));
        // A log that could not be opened leaves 0 here, and the export goes on without one.
        logFile = opened > 0 ? opened : 0;
    }
    if (lSeasonID == 0 || sDateorWeek.trimmed().isEmpty()) {
        const QString message = QStringLiteral("Invalid information supplied for export: SeasonID=%1 GameDate=%2")
                                    .arg(lSeasonID)
                                    .arg(sDateorWeek);
        Q_EMIT XMLEvent(message);
        writeLog(QStringLiteral("*** ERROR - ") + message);
        closeLog();
        return false;
    }

    try {
        CSport sport;
        sport.SetActiveConnection(m_connection);
        qint32 sportID = 0;
        const QString sportName = sport.GetSportBySeasonID(lSeasonID, sportID).trimmed();
        const QString rootName = rootNameOf(sportName);

        // A missing file starts as an empty root, so the first board and later ones take the same
        // path of read, append and save. The modified attributes are set here, when the file is
        // made.
        if (!QFile::exists(XMLFileName)) {
            QByteArray created;
            QXmlStreamWriter writer(&created);
            writer.writeStartElement(rootName);
            writer.writeAttribute(QStringLiteral("modifiedDate"), Variant::Text(Clock::Now()));
            writer.writeAttribute(QStringLiteral("modifiedComputer"), CCommon().GetComputerName());
            writer.writeEndElement();
            saveFile(created, XMLFileName);
        }
        writeLog(QStringLiteral("Export Start"));

        // The file as it stands, read whole: a file that is not well-formed XML is not touched.
        QByteArray existing;
        {
            QFile file(XMLFileName);
            bool loaded = file.open(QIODevice::ReadOnly);
            if (loaded) {
                existing = file.readAll();
                QXmlStreamReader check(existing);
                // The reader reports an error when it reaches it, so the whole document has to be
                // walked before hasError tells anything.
                while (!check.atEnd())
                    check.readNext();
                loaded = !check.hasError();
            }
            if (!loaded) {
                const QString message = QStringLiteral("Could not load XML file ") + XMLFileName;
                Q_EMIT XMLEvent(message);
                writeLog(QStringLiteral("*** ERROR - ") + message);
                closeLog();
                return false;
            }
        }

        // Upper case lets "Week 5" pass the WEEK test below. The parameter is a reference, so the
        // caller's text changes too.
        sDateorWeek = sDateorWeek.toUpper();
        const QString gameSort = Variant::TrimmedText(Platform::Command(m_connection).ExecuteScalar(
            QStringLiteral("SELECT G.GameSort FROM Manager M LEFT JOIN GameSort G ON G.GameSortID = M.GameSortID "
                           "ORDER BY M.ManagerID LIMIT 1"),
            {}, kXmlExportSource));
        const bool sortByRot = gameSort == QLatin1String("Rotation #");
        const bool week = sDateorWeek.left(4) == QLatin1String("WEEK");
        writeLog(QStringLiteral("Exporting: %1 %2 lines (Period: %3)").arg(sDateorWeek, sportName).arg(iPeriod));

        // The loop below walks this collection itself, so the board must be loaded before it.
        GetLinesOdds(lSeasonID, sDateorWeek, false, QDateTime(), iPeriod, sortByRot, false, 0, 0, true);

        // The exported games, gathered before the file is copied, so a failure leaves it as it was.
        struct Element
        {
            QString tag;
            QList<std::pair<QString, QString>> attributes;
            QString content;
        };
        QList<QList<Element>> rows;
        for (const auto &item : *this) {
            if (item->Number(QStringLiteral("Inactive")) == 1)
                continue;
            // A futures board has no teams, times or money lines to export.
            const auto text = [&item](const char *name) {
                // A missing field stops the export instead of leaving a blank, and it does so
                // before the merged file is saved.
                const CField *field = item->Fields().Item(QLatin1String(name));
                if (!field)
                    throw CorbaltError(kXmlFailed, kXmlExportSource,
                                       QStringLiteral("The board has no %1 to export.").arg(QLatin1String(name)));
                return Variant::TrimmedText(field->Value());
            };
            // With bIncludeIDs off the id attributes are still written, but empty, and the ID
            // fields are not looked up.
            const auto id = [&](const char *name) { return bIncludeIDs ? text(name) : QString(); };
            const auto [date, time] = localStart(text("GameDate"), text("GameTime"));
            // The order counts: writeGames opens the first element and nests the other four inside
            // it.
            rows.append(QList<Element>{
                {QStringLiteral("Game"), {{"id", id("ScheduleID")}, {"date", date}, {"time", time}}, QString()},
                {QStringLiteral("Away"),
                 {{"id", id("AwayTeamID")}, {"rot", text("RotAway")}, {"moneyLine", text("MoneyLineAway")}},
                 text("Away Team")},
                {QStringLiteral("Home"),
                 {{"id", id("HomeTeamID")}, {"rot", text("RotHome")}, {"moneyLine", text("MoneyLineHome")}},
                 text("Home Team")},
                {QStringLiteral("Spread"), {{"awayVig", text("VigLineAway")}, {"homeVig", text("VigLineHome")}},
                 text("Line")},
                {QStringLiteral("OU"), {{"overVig", text("VigOver")}, {"underVig", text("VigUnder")}},
                 text("OverUnder")}});
            writeLog(QStringLiteral("Exported: %1 vs %2 %3 %4").arg(text("Away Team"), text("Home Team"), date, time));
        }
        const auto writeGames = [&](QXmlStreamWriter &writer) {
            writer.writeStartElement(QStringLiteral("Games"));
            if (week) {
                QString number = sDateorWeek;
                // "WEEK 12" is written as week="12".
                number.remove(QStringLiteral("WEEK")).remove(QLatin1Char(' '));
                writer.writeAttribute(QStringLiteral("week"), number);
            } else {
                // Text that is no date is written as it stands, in upper case by now.
                const QDate date = GameDateOf(sDateorWeek);
                writer.writeAttribute(QStringLiteral("date"),
                                      date.isValid() ? date.toString(QStringLiteral("MM/dd/yyyy")) : sDateorWeek);
            }
            writer.writeAttribute(QStringLiteral("period"), periodName(iPeriod));
            for (const QList<Element> &row : rows) {
                const auto writeStart = [&writer](const Element &element) {
                    writer.writeStartElement(element.tag);
                    for (const auto &[name, value] : element.attributes)
                        writer.writeAttribute(name, value);
                };
                // Game stays open while its children are written and is closed after the loop.
                // QXmlStreamWriter takes attributes straight after a start element, so they go
                // before the text.
                writeStart(row.first());
                for (qsizetype i = 1; i < row.size(); ++i) {
                    writeStart(row[i]);
                    // An empty element is written as <OU .../>, as a copy of the file writes it again.
                    if (!row[i].content.isEmpty())
                        writer.writeCharacters(row[i].content);
                    writer.writeEndElement();
                }
                writer.writeEndElement();
            }
            writer.writeEndElement();
        };

        // The file again, with the new element as the root's last child.
        QByteArray merged;
        // The merge is built in memory and the root's name checked before saving, so an NFL board
        // meant for a CBB_Lines file is refused and that file keeps its content.
        const QString root = Platform::Xml::AppendToRoot(existing, merged, writeGames);
        if (root.isEmpty())
            throw CorbaltError(kXmlFailed, kXmlExportSource, QStringLiteral("%1 holds no %2 element.").arg(XMLFileName, rootName));
        if (root != rootName)
            throw CorbaltError(kXmlFailed, kXmlExportSource,
                               QStringLiteral("%1 holds no %2 element; it collects the lines of another sport.")
                                   .arg(XMLFileName, rootName));
        saveFile(merged, XMLFileName);
        writeLog(QStringLiteral("Export Complete"));
        closeLog();
        return true;
    } catch (const CorbaltError &e) {
        // The log is closed on this way out too. The description is kept, while the error's own
        // number gives way to kXmlFailed.
        closeLog();
        throw CorbaltError(kXmlFailed, kXmlExportSource, e.Description());
    }
}

} // namespace Corbalt
