/*
 * Converts between text and the amounts, lines, teaser points and periods of wagers, and also
 * names a log file and parses XML bytes. Reading comes in two kinds: LeadingNumber takes the
 * number a text begins with and falls back to 0, while AmountOf and LineOf take the whole text or
 * return nullopt. Both of these pass through inRange, so the range of Currency bounds lines as
 * well as amounts. In the other direction, SpreadText builds on PlainNumber, and PeriodOf looks
 * its answer up through PeriodText.
 */
#include "business/wagerbook/WagerXmlFile.h"

#include "common/CorbaltError.h"
#include "platform/web/XmlDocument.h"

#include <QDomDocument>
#include <QXmlStreamReader>

#include <cmath>

namespace Corbalt::WagerXml {

double LeadingNumber(const QString &text)
{
    qsizetype at = 0;
    const qsizetype size = text.size();
    while (at < size && (text[at] == u' ' || text[at] == u'\t'))
        ++at;
    QString number;
    if (at < size && (text[at] == u'-' || text[at] == u'+'))
        number += text[at++];
    bool point = false;
    bool digits = false;
    // Stops at the first character that is neither a digit nor the first point: "7.5 pts" reads as
    // 7.5, "1,250" as 1 and "1e3" as 1.
    for (; at < size; ++at) {
        const QChar c = text[at];
        if (c >= u'0' && c <= u'9') {
            digits = true;
            number += c;
        } else if (c == u'.' && !point) {
            point = true;
            number += c;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    bool ok = false;
    const double value = number.toDouble(&ok); // QString::toDouble reads the C locale
    return ok ? value : 0;
}

QString AmountText(Currency amount)
{
    // Whole cents, halves away from zero, without going through a double.
    const qint64 raw = amount.Raw();
    // Negated as unsigned, because the lowest qint64 has no positive counterpart and a signed
    // negation would overflow.
    const quint64 magnitude = raw < 0 ? 0 - static_cast<quint64>(raw) : static_cast<quint64>(raw);
    // Raw counts ten-thousandths: 12345650 plus 50, divided by 100, is 123457 cents, shown as
    // "1,234.57".
    const quint64 cents = (magnitude + 50) / 100;
    QString units = QString::number(cents / 100);
    for (qsizetype at = units.size() - 3; at > 0; at -= 3)
        units.insert(at, u',');
    QString text = units + u'.' + QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
    // The minus depends on the rounded cents, so a raw -49 shows "0.00" and not "-0.00".
    return raw < 0 && cents != 0 ? u'-' + text : text;
}

namespace {

// Currency::FromText raises an overflow: here a number out of range is no number.
std::optional<Currency> inRange(const QString &plain)
{
    try {
        return Currency::FromText(plain);
    } catch (const CorbaltError &) {
        return std::nullopt;
    }
}

} // namespace

std::optional<Currency> AmountOf(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Digits with "," between groups of three only, so "1,2" is no amount.
    qsizetype at = 0;
    if (trimmed[0] == u'-' || trimmed[0] == u'+')
        ++at;
    const qsizetype point = trimmed.indexOf(u'.');
    const QString whole = trimmed.mid(at, point < 0 ? -1 : point - at);
    const QString fraction = point < 0 ? QString() : trimmed.mid(point + 1);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    const QStringList groups = whole.split(u',');
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QString &group = groups[i];
        // With a comma present the first group has one to three digits and the others exactly
        // three, so "1234,567" is refused. A lone group may have any length, even none, which lets
        // ".5" through.
        if ((groups.size() > 1 && (i == 0 ? group.isEmpty() || group.size() > 3 : group.size() != 3)))
            return std::nullopt;
        for (const QChar c : group)
            if (c < u'0' || c > u'9')
                return std::nullopt;
    }
    for (const QChar c : fraction)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    // The sign is put back and the commas are dropped: "-1,250.5" goes on as "-1250.5".
    QString plain = trimmed.left(at) + groups.join(QString()) + (point < 0 ? QString() : u'.' + fraction);
    return inRange(plain);
}

std::optional<double> LineOf(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype at = trimmed.startsWith(u'-') || trimmed.startsWith(u'+') ? 1 : 0;
    bool digits = false;
    bool point = false;
    for (; at < trimmed.size(); ++at) {
        const QChar c = trimmed[at];
        if (c >= u'0' && c <= u'9')
            digits = true;
        else if (c == u'.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    // The Currency is only a range test here; the line itself is returned as a double.
    if (!digits || !inRange(trimmed))
        return std::nullopt;
    return LeadingNumber(trimmed);
}

QString PlainNumber(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    const double rounded = QString::number(value, 'g', 15).toDouble();
    QString text = QString::number(rounded, 'f', 15);
    // 7.5 arrives as "7.500000000000000" and leaves as "7.5"; a whole number loses its point too.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    // A tiny negative such as -1e-16 has by now been trimmed to "-0".
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString SpreadText(double value)
{
    const QString text = PlainNumber(value);
    // The text is tested beside the value, so a positive too small to show gets no plus sign.
    return value > 0 && text != QLatin1String("0") ? u'+' + text : text;
}

double TeaserPointsOfText(const QString &sBetType)
{
    const QString upper = sBetType.toUpper();
    const qsizetype teaser = upper.indexOf(QLatin1String("TEASER"));
    if (teaser < 0)
        return 0;
    QString points = upper.left(teaser);
    // "6.5 Point Teaser" leaves "6.5" and blanks. Removing the word matters when it comes before
    // the number, where LeadingNumber would stop at its first letter and give 0.
    points.remove(QStringLiteral("POINT"));
    return LeadingNumber(points);
}

QString PeriodText(qint16 iPeriod)
{
    switch (iPeriod) {
    case 0:
        return QStringLiteral("Full Game");
    case 1:
        return QStringLiteral("1st Half");
    case 2:
        return QStringLiteral("2nd Half");
    default:
        return QString();
    }
}

qint16 PeriodOf(const QString &sPeriod)
{
    // The match is exact, case included: "1st half" gives -1. A period added to PeriodText is
    // found only if this bound is raised with it.
    for (qint16 period = 0; period <= 2; ++period) {
        if (sPeriod == PeriodText(period))
            return period;
    }
    return -1;
}

QString LogFileName(const QString &sXmlFile)
{
    const qsizetype folder = std::max(sXmlFile.lastIndexOf(u'/'), sXmlFile.lastIndexOf(u'\\'));
    // A dot inside a folder name is no extension: "runs.v2/week" becomes "runs.v2/week.log", while
    // "runs/week.xml" becomes "runs/week.log".
    const qsizetype dot = sXmlFile.lastIndexOf(u'.');
    // A name that is only its dot (".xml") keeps it: the log is ".xml.log", never the folder.
    if (dot > folder + 1)
        return sXmlFile.left(dot) + QStringLiteral(".log");
    return sXmlFile + QStringLiteral(".log");
}

// The document is assigned only on success; a failure leaves it as it was and puts the reason in
// sError.
bool ParseDocument(const QByteArray &bytes, QDomDocument &document, QString &sError)
{
    // A DTD could declare entities that expand beyond the document or reach outside it: refused.
    QXmlStreamReader scan(bytes);
    while (!scan.atEnd()) {
        if (scan.readNext() == QXmlStreamReader::DTD) {
            sError = QStringLiteral("the file declares a document type");
            return false;
        }
    }
    // atEnd also turns true on an error, so malformed text ends the loop as well, and hasError
    // tells the two apart.
    if (scan.hasError()) {
        sError = scan.errorString();
        return false;
    }
    Platform::XmlDocument parsed;
    if (!parsed.LoadXml(bytes)) {
        sError = parsed.ParseError();
        return false;
    }
    document = parsed.Dom();
    return true;
}

} // namespace Corbalt::WagerXml
