/*
 * Runs the five text checks of OddsText (vig, fractional odds, money line, point spread,
 * over/under) through a single table. Each row names a check, a text and the message expected on
 * refusal, and one loop compares both the result and the message.
 */
#include "business/datacore/OddsText.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Corbalt;

namespace {

using Check = std::function<bool(const QString &, QString &)>;

// One row type serves all five checks, since each is held as the same kind of function.
struct Row
{
    const char *name;
    Check check;
    const char *text;
    const char *message; // nullptr: valid
};

const Check vig = OddsText::ValidVig;
const Check odds = OddsText::ValidFractionalOdds;
const Check moneyLine = OddsText::ValidMoneyLine;
const Check spread = OddsText::ValidPointSpread;
const Check total = OddsText::ValidOverUnder;

// Expected when the slash is missing or stands first or last, as in "-110", "/2" and "2/".
const char *const kOddsFormat = "Odds are invalid. Acceptable odds are: 2/1, 3/1, 5/2, etc";
// Expected when the slash is in place but the parts are not exactly two numbers, as in "5/2/1" and
// "5/x".
const char *const kOddsNumbers = "Odds are invalid. Acceptable odds are: 2/1, 5/2, etc";

} // namespace

// A refusal says why; a valid text leaves the message as it was.
TEST(OddsText, EachCheckAcceptsItsTextsAndNamesWhatItRefuses)
{
    // The checks differ in how strict they are. Vig takes "even" in lower case, but a money line
    // doesn't, so its text has to be in upper case before it is checked. Blanks around the numbers
    // are fine in odds, while "EVEN " is refused as a vig. A total has a message of its own for a
    // minus sign, and a plus sign makes it merely invalid.
    const Row rows[] = {
        {"vig EVEN", vig, "EVEN", nullptr},
        {"vig even", vig, "even", nullptr},
        {"vig unsigned", vig, "110", nullptr},
        {"vig plus", vig, "+105", nullptr},
        {"vig minus", vig, "-99", nullptr},
        {"vig empty", vig, "", "A vig amount is required"},
        {"vig blanks", vig, "   ", "A vig amount is required"},
        {"vig two signs", vig, "+-5", "Invalid vig amount"},
        {"vig letter O", vig, "11O", "Invalid vig amount"},
        {"vig EVEN with a blank", vig, "EVEN ", "Invalid vig amount"},
        {"vig sign alone", vig, "-", "Invalid vig amount"},
        {"vig fraction", vig, "-110.5", "Invalid vig amount"},
        {"odds", odds, "5/2", nullptr},
        {"odds with blanks", odds, " 5 / 2 ", nullptr},
        {"odds blank", odds, "  ", "Odds are required"},
        {"odds without a slash", odds, "-110", kOddsFormat},
        {"odds opening with a slash", odds, "/2", kOddsFormat},
        {"odds ending with a slash", odds, "2/", kOddsFormat},
        {"odds of three numbers", odds, "5/2/1", kOddsNumbers},
        {"odds with a letter", odds, "5/x", kOddsNumbers},
        {"money line OFF", moneyLine, "OFF", nullptr},
        {"money line EVEN", moneyLine, "EVEN", nullptr},
        {"money line", moneyLine, "-120", nullptr},
        {"money line of words", moneyLine, "abc", "Invalid Money Line"},
        {"money line lower case", moneyLine, "even", "Invalid Money Line"},
        {"money line of two numbers", moneyLine, "1-2", "Invalid Money Line"},
        {"spread PICK", spread, "PICK", nullptr},
        {"spread", spread, "+3.5", nullptr},
        {"spread with a decimal comma", spread, "3,5", "Invalid Point Spread"},
        {"total OFF", total, "OFF", nullptr},
        {"total", total, "41.5", nullptr},
        {"total negative", total, "-41", "Over/Under cannot be negative."},
        {"total with a letter", total, "o41", "Invalid Over/Under"},
        {"total with a sign", total, "+41", "Invalid Over/Under"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A marker that no check produces, so a valid text that cleared or overwrote the message
        // would be noticed.
        QString message = QStringLiteral("untouched");
        // A row without a message stands for a valid text, so the expected result follows from the
        // same field.
        EXPECT_EQ(row.check(QString::fromLatin1(row.text), message), row.message == nullptr);
        EXPECT_EQ(message, row.message ? QString::fromLatin1(row.message) : QStringLiteral("untouched"));
    }
}
