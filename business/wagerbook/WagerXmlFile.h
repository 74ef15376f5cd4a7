#pragma once

#include "common/Currency.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QDomDocument;

// The text rules of the XML wager file, shared by its writer and its reader. Every number is
// written and read with the U.S. separators ("," for thousands, "." for decimals) whatever the
// computer's locale, so a file moves between computers unchanged.
namespace Corbalt::WagerXml {

// The leading number of a text: leading blanks skipped, an optional sign, digits and one '.';
// reading stops at the first other character. Empty or non-numeric text gives 0.
double LeadingNumber(const QString &text);

// An amount as "###,###,##0.00": thousands grouped by ",", two decimals, rounded half away
// from zero to the cent (1234.5 -> "1,234.50", 0 -> "0.00", -12.5 -> "-12.50").
QString AmountText(Currency amount);
// An amount read back from the file: "1,234.50", "1234.5", "-12.50". Nullopt for text that is
// not such a number (blank included) or lies beyond the range of Currency.
std::optional<Currency> AmountOf(const QString &text);
// A spread or total read back from the file: an optional sign, digits and one '.', within the
// range of Currency. Nullopt for anything else ("1e308", "3.5 pts", blank), which LeadingNumber
// would cut to a number.
std::optional<double> LineOf(const QString &text);

// A computed line: rounded to 15 significant digits, plain decimal text without trailing zeros
// or thousands separator (7, -3.5, 0).
QString PlainNumber(double value);
// The spread as bet: "+" before a value above 0.
QString SpreadText(double value);

// The teaser points a reader takes from a bet type text: the part before the first "TEASER"
// (any case) without "POINT", as a number ("6 Point Teaser" -> 6); 0 for any other bet type.
double TeaserPointsOfText(const QString &sBetType);

// "Full Game", "1st Half", "2nd Half" for periods 0, 1, 2; empty for any other. And back: -1 for a
// text that is none of the three (compared exactly).
QString PeriodText(qint16 iPeriod);
qint16 PeriodOf(const QString &sPeriod);

// The log beside the XML file: the file's name without its last extension, then ".log". Both
// "/" and "\" separate folders, so a dot in a folder name never cuts the name
// ("C:\Out.Dir\wagers.xml" -> "C:\Out.Dir\wagers.log"; "/out/wagers" -> "/out/wagers.log").
QString LogFileName(const QString &sXmlFile);

// Parses a wager file. A file that is not well-formed, or that declares a DTD or entities, is
// refused (false, with the reason in sError): nothing outside the document is ever read. Text of
// blanks only between elements is dropped.
bool ParseDocument(const QByteArray &bytes, QDomDocument &document, QString &sError);

} // namespace Corbalt::WagerXml
