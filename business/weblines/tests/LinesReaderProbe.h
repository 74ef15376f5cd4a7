/*
 * Connects a lines reader to a recording matcher so that tests can compare what the reader hands
 * on. A test sets up a LinesReaderProbe, passes a document from the feeds directory to one of the
 * readers, and then inspects handed, which holds a copy of the current line for each matcher call.
 * PrintTo lets GoogleTest show a differing line by its filled fields. The fixture helpers report
 * an unreadable or unparsable file as a test failure and still return a value.
 */
#pragma once

#include "business/weblines/CWebLines.h"

#include "platform/web/XmlDocument.h"

#include <QFile>

#include <gtest/gtest.h>

#include <ostream>

// The expected lines name only the fields they set; the others are empty.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace Corbalt {

// A line in a failing expectation, field by field.
inline void PrintTo(const DownloadedLine &line, std::ostream *os)
{
    // Pointers to the fields avoid copying sixteen strings; they are valid only while the line
    // lives, which covers this call.
    const std::pair<const char *, const QString *> fields[] = {
        {"GameTime", &line.GameTime},     {"GameDate", &line.GameDate},     {"AwayTeam", &line.AwayTeam},
        {"HomeTeam", &line.HomeTeam},     {"AwayPitcher", &line.AwayPitcher}, {"HomePitcher", &line.HomePitcher},
        {"AwayRot", &line.AwayRot},       {"HomeRot", &line.HomeRot},       {"Spread", &line.Spread},
        {"AwayMoneyLine", &line.AwayMoneyLine}, {"HomeMoneyLine", &line.HomeMoneyLine}, {"Total", &line.Total},
        {"AwaySpreadVig", &line.AwaySpreadVig}, {"HomeSpreadVig", &line.HomeSpreadVig}, {"OverVig", &line.OverVig},
        {"UnderVig", &line.UnderVig}};
    *os << '{';
    for (const auto &[name, value] : fields) {
        if (!value->isEmpty())
            *os << ' ' << name << "=\"" << value->toStdString() << '"';
    }
    *os << " }";
}

namespace Testing {

inline QString s(const char *text) { return QString::fromUtf8(text); }

// Reads outside sites' pages and feeds and records every line handed to the matcher, as the
// matcher receives it. A team of a double header is "T:" and the feed's name.
class LinesReaderProbe : public CWebLines
{
public:
    LinesReaderProbe()
    {
        // The line is recorded before the possible throw, so a failing call still counts in
        // handed.
        SetLineMatcher([this] {
            handed.push_back(CurrentLine());
            // failAt counts from one, because the size is taken after the push: 1 fails on the
            // first line. The default -1 equals no size, so nothing fails.
            if (failAt == handed.size())
                throw std::runtime_error("the matcher failed");
        });
    }

    using CWebLines::BodogSectionDay;
    using CWebLines::ReadBetJamaicaWS;
    using CWebLines::ReadBetJamaicaXML;
    using CWebLines::ReadBettingExpressXML;
    using CWebLines::ReadBodogLines;
    using CWebLines::ReadBodogXML;
    using CWebLines::ReadDonBestXML;
    using CWebLines::ReadFoxSportsLines;
    using CWebLines::ReadLinesMakerBaseball;
    using CWebLines::ReadLinesMakerBasketball;
    using CWebLines::ReadLinesMakerFootball;
    using CWebLines::ReadLinesMakerXML;
    using CWebLines::ReadPinnacleXML;
    using CWebLines::ReadSportBetXML;
    using CWebLines::ReadYahooLines;

    QString DoubleHeaderTeam(const QString &sName) override { return s("T:") + sName; }

    QStringList Names() const
    {
        QStringList names;
        for (const DownloadedLine &line : handed)
            names.push_back(line.AwayTeam + s(" @ ") + line.HomeTeam);
        return names;
    }

    QList<DownloadedLine> handed;
    qsizetype failAt = -1;
};

inline QByteArray fixtureBytes(const QString &name)
{
    QFile file(s(CORBALT_FEEDS_DIR "/") + name);
    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
    // returns one.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

inline Platform::XmlDocument fixtureDocument(const char *name)
{
    Platform::XmlDocument document;
    EXPECT_TRUE(document.LoadXml(fixtureBytes(s(name)))) << name;
    return document;
}

inline QString fixturePage(const char *name) { return QString::fromUtf8(fixtureBytes(s(name))); }

} // namespace Testing
} // namespace Corbalt
