/*
 * Fits one downloaded betting line to the board's existing rows. The line in m_downloadedLine is
 * first normalised in place, then its team names are translated, and then each row is compared
 * with them in either home and away order. A matching row takes values mainly where it still holds
 * kNotFound, so an earlier download's numbers are not overwritten by a later one. Since the line
 * itself is changed along the way, a swap of sides or a cleared date stays in force for the rows
 * that follow.
 */
#include "business/weblines/CWebLines.h"

#include "business/games/CSchedule.h"
#include "business/weblines/frmStatus.h"
#include "common/Conversion.h"

namespace Corbalt {

namespace {

// The trimmed text of a number, as the board writes it ("45", "-3.5").
QString numberText(double value)
{
    // Fifteen digits without trailing zeros: 45.5 + 0.5 is written "46", not "46.0".
    return QString::number(value, 'g', 15);
}

bool endsInHalf(const QString &value)
{
    return value.trimmed().endsWith(QLatin1String(".5"));
}

// A date the line gives, in the board's form; "" for a text that is no date.
QString boardDate(const QString &text)
{
    const QDate date = GameDateOf(text.trimmed());
    return date.isValid() ? date.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

bool sameTeam(const QString &a, const QString &b)
{
    // Two empty names compare equal, so the final match in MatchDownloadedLine tests for empty
    // names as well.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// "+" before a positive number, the text as it is otherwise.
QString signedText(const QString &value)
{
    return Conv::Val(value) > 0 ? QStringLiteral("+") + value : value;
}

} // namespace

// Turns the line round when the site lists the teams opposite to the row. The caller's translated
// names and the line's own values must change together, or prices would land on the wrong team.
// Totals belong to neither side and stay.
void CWebLines::SwapDownloadedSides(QString &awayTeam, QString &homeTeam)
{
    DownloadedLine &line = m_downloadedLine;
    std::swap(awayTeam, homeTeam);
    std::swap(line.AwayRot, line.HomeRot);
    std::swap(line.AwayMoneyLine, line.HomeMoneyLine);
    std::swap(line.AwaySpreadVig, line.HomeSpreadVig);
    // The spread belongs to one side: the other side's is its negation.
    QString unsignedSpread = line.Spread;
    // The sign is dropped only for the test, so that "-3.5" counts as a nonzero spread and becomes
    // "3.5". A spread with no number above zero in it keeps its text.
    unsignedSpread.remove(QLatin1Char('+')).remove(QLatin1Char('-'));
    if (Conv::Val(unsignedSpread) > 0)
        line.Spread = numberText(-Conv::Val(line.Spread));
}

// Marks a team's second appearance as a double header: the first call for a name returns it plain
// and remembers it in lower case, later calls add "-DH2". Each call counts as a sighting, so it
// must run once per team and downloaded line, before the loop over the rows.
QString CWebLines::SeenTwice(const QString &team)
{
    // A team the translations do not know matches no game: it marks no double header.
    if (team.isEmpty())
        return team;
    const QString key = team.toLower();
    if (m_doubleHeaderTeams.contains(key))
        return team + QStringLiteral("-DH2");
    m_doubleHeaderTeams.insert(key);
    return team;
}

// Normalises the downloaded line, finds its rows and fills them. It rewrites m_downloadedLine,
// which must already hold the line to be matched.
void CWebLines::MatchDownloadedLine()
{
    DownloadedLine &line = m_downloadedLine;
    const auto withoutN = [](QString text) { return text.remove(QStringLiteral("(N)")).trimmed(); };
    // The plus sign goes so that later steps see plain numbers; signedText puts it back when a row
    // is filled.
    const auto cleanNumber = [](QString text) { return text.remove(QLatin1Char('+')).toUpper().trimmed(); };
    line.AwayTeam = withoutN(line.AwayTeam);
    line.HomeTeam = withoutN(line.HomeTeam);
    line.AwayPitcher = line.AwayPitcher.trimmed();
    line.HomePitcher = line.HomePitcher.trimmed();
    line.AwayRot = line.AwayRot.trimmed();
    line.HomeRot = line.HomeRot.trimmed();
    line.Spread = cleanNumber(line.Spread);
    line.AwayMoneyLine = cleanNumber(line.AwayMoneyLine);
    line.HomeMoneyLine = cleanNumber(line.HomeMoneyLine);
    line.Total = line.Total.toUpper().trimmed();
    for (QString *vig : {&line.AwaySpreadVig, &line.HomeSpreadVig, &line.OverVig, &line.UnderVig})
        *vig = vig->trimmed().toUpper();

    // Relies on the upper-casing above, so "pk" counts too.
    if (line.Spread == QLatin1String("PICK") || line.Spread == QLatin1String("PK"))
        line.Spread = QStringLiteral("0");
    if (line.Spread == QLatin1String("XX"))
        line.Spread = QStringLiteral("OFF");

    // The book's half points: "UP" and "DOWN" move every total the same way; the KT book moves
    // a spread's half point away from zero (UP) or towards it (DOWN).
    const bool up = m_roundingOption == QLatin1String("UP");
    const bool down = m_roundingOption == QLatin1String("DOWN");
    if (up || down) {
        const double step = up ? 0.5 : -0.5;
        if (endsInHalf(line.Total))
            line.Total = numberText(Conv::Val(line.Total) + step);
        if (endsInHalf(line.Spread)) {
            const double spread = Conv::Val(line.Spread);
            // With UP, a spread of -3.5 becomes -4 for KT and -3 for other books; with DOWN it
            // becomes -3 for KT and -4 for the others. A positive 3.5 goes to 4 or 3 for all
            // books.
            const double move = m_corbaltCode == QLatin1String("KT") && spread <= 0 ? -step : step;
            line.Spread = numberText(spread + move);
        }
    }
    for (QString *vig : {&line.AwaySpreadVig, &line.HomeSpreadVig, &line.OverVig, &line.UnderVig}) {
        if (*vig == QLatin1String("OFF"))
            *vig = QStringLiteral("EVEN");
    }

    const QString game = line.AwayTeam + QStringLiteral(" @ ") + line.HomeTeam;
    if (Silent()) {
        ReportProgress(QStringLiteral("Found line for ") + game);
    } else {
        frmStatus &status = frmStatus::Default();
        status.Load();
        status.SetRecordText(game);
        status.Refresh();
    }

    m_teamTranslator.SetActiveConnection(ActiveConnection());
    QString awayTeam;
    QString homeTeam;
    // Without a sport both names stay empty, and the empty test in the loop then keeps every row
    // from matching.
    if (SportID() >= 1) {
        m_teamTranslator.Translate(SportID(), line.AwayTeam, awayTeam);
        m_teamTranslator.Translate(SportID(), line.HomeTeam, homeTeam);
    }
    if (Sport() == SportType::MLB) {
        awayTeam = SeenTwice(awayTeam);
        homeTeam = SeenTwice(homeTeam);
    }

    const bool football = Sport() == SportType::NFL || Sport() == SportType::CFB;
    const bool pointSpread = BetStyle().contains(QLatin1String("Point Spread"));
    const bool moneyLine = BetStyle().contains(QLatin1String("Money Line"));
    for (ExistingLine &row : m_existingLines) {
        frmStatus::Default().Timer_Timer();
        if (football) {
            // Both orders are tested because the sides are not swapped until further down.
            const bool sameGame = (sameTeam(awayTeam, row.AwayTeam) && sameTeam(homeTeam, row.HomeTeam))
                || (sameTeam(awayTeam, row.HomeTeam) && sameTeam(homeTeam, row.AwayTeam));
            // A game the site dates elsewhere has moved: the web may change it again.
            const QString lineDate = boardDate(line.GameDate);
            // Must come before the IgnoreWeb test below, which would otherwise skip the moved
            // game. Both dates pass through boardDate, so a different way of writing the same day
            // does not count as a move.
            if (sameGame && Period() == 0 && !lineDate.isEmpty() && lineDate != boardDate(row.GameDate))
                row.IgnoreWeb = QStringLiteral("0");
        } else if (SiteName().toUpper() != QLatin1String("PINNACLE XML")) {
            // With no date in the line, the row keeps its own.
            line.GameDate.clear();
        }
        if (Conv::Val(row.IgnoreWeb) != 0)
            continue;
        // After the swap the names agree with the row, so the test below lets it through.
        if (!awayTeam.isEmpty() && sameTeam(awayTeam, row.HomeTeam) && sameTeam(homeTeam, row.AwayTeam))
            SwapDownloadedSides(awayTeam, homeTeam);
        if (awayTeam.isEmpty() || homeTeam.isEmpty() || !sameTeam(awayTeam, row.AwayTeam)
            || !sameTeam(homeTeam, row.HomeTeam))
            continue;

        // Only period 0 may set a row's date and start time.
        if (Period() != 0) {
            line.GameDate.clear();
            line.GameTime.clear();
        }
        const QString date = boardDate(line.GameDate);
        // Unlike the numbers below, the date replaces whatever the row holds.
        if (!date.isEmpty())
            row.GameDate = date;
        // The home rotation's marker also guards the start time, so the time is set only on the
        // row's first fill.
        if (row.RotHome == kNotFound) {
            row.RotHome = line.HomeRot;
            QString time = line.GameTime.trimmed();
            // Completes a short suffix: "7:05p" becomes "7:05pm" before it is read.
            if (time.endsWith(QLatin1Char('p')) || time.endsWith(QLatin1Char('a')))
                time += QLatin1Char('m');
            const QTime start = GameTimeOf(time);
            // A time that reads as none leaves the game's own.
            if (!time.isEmpty() && start.isValid())
                row.GameTime = start.toString(QStringLiteral("HH:mm")) + QStringLiteral(" ET");
        }
        if (row.RotAway == kNotFound)
            row.RotAway = line.AwayRot;
        if (row.InfoHome == kNotFound)
            row.InfoHome.clear();
        if (row.InfoAway == kNotFound)
            row.InfoAway.clear();

        // The two bet styles are tested separately, so a style naming both fills both sets of
        // fields.
        if (pointSpread) {
            if (row.OverUnder == kNotFound) {
                if (line.Total.isEmpty()) {
                    // "OFF" replaces the marker, so a later line for the same game no longer fills
                    // this total.
                    row.OverUnder = QStringLiteral("OFF");
                } else {
                    row.OverUnder = line.Total;
                    if (DownloadVigs()) {
                        row.VigOver = line.OverVig;
                        row.VigUnder = line.UnderVig;
                    }
                }
            }
            if (row.Line == kNotFound) {
                if (line.Spread.isEmpty()) {
                    row.Line = QStringLiteral("OFF");
                } else {
                    // A spread of "3.5" is stored as "+3.5"; "-3.5" and "0" stay as they are.
                    row.Line = signedText(line.Spread);
                    if (DownloadVigs()) {
                        row.VigLineAway = line.AwaySpreadVig;
                        row.VigLineHome = line.HomeSpreadVig;
                    }
                }
            }
        }
        if (moneyLine) {
            const auto moneyText = [](const QString &value) {
                if (value.isEmpty())
                    return QStringLiteral("OFF");
                if (value == QLatin1String("EVEN"))
                    return value;
                return signedText(value);
            };
            // Each side has its own marker, so one price can be filled while the other is kept:
            // "120" becomes "+120", an empty price "OFF".
            if (row.MoneyLineAway == kNotFound)
                row.MoneyLineAway = moneyText(line.AwayMoneyLine);
            if (row.MoneyLineHome == kNotFound)
                row.MoneyLineHome = moneyText(line.HomeMoneyLine);
        }
    }
}

} // namespace Corbalt
