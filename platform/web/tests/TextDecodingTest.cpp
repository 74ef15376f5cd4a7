/*
 * Feeds DecodePage a table of page bodies with their content types and compares the decoded text,
 * to pin down which signs of an encoding count and which one wins.
 */
#include "platform/web/TextDecoding.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

using namespace Corbalt::Platform;

TEST(DecodePage, Windows1252UnlessUtf8IsDeclared)
{
    struct Case
    {
        const char *name;
        QByteArray body;
        QByteArray contentType;
        QString expected;
    };
    // The half sign tells the encodings apart: it is the single byte BD in Windows-1252 and the
    // pair C2 BD in UTF-8, so a wrong choice gives a different text.
    const QString half = QStringLiteral("-3\u00BD");
    const Case cases[] = {
        {"undeclared page is Windows-1252", "<p>-3\xBD</p>", "text/html", "<p>" + half + "</p>"},
        {"the code page's own 0x80-0x9F", "\x80\x96\x99", "", QStringLiteral("\u20AC\u2013\u2122")},
        {"meta charset utf-8", "<meta charset=\"utf-8\"><p>-3\xC2\xBD</p>", "text/html",
         "<meta charset=\"utf-8\"><p>" + half + "</p>"},
        {"http-equiv meta", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\xC2\xBD", "",
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\u00BD"},
        {"xml declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xC2\xBD</a>", "",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\u00BD</a>"},
        {"header says utf-8", "\xC2\xBD", "text/html; charset=utf-8", QStringLiteral("\u00BD")},
        {"header's charset beats the meta", "<meta charset=\"utf-8\">\xBD", "text/html; charset=iso-8859-1",
         "<meta charset=\"utf-8\">\u00BD"},
        {"byte order mark", "\xEF\xBB\xBF\xC2\xBD", "", QStringLiteral("\u00BD")},
        {"utf-8 mentioned in the text is no declaration", "<p>we speak utf-8</p>\xBD", "",
         QStringLiteral("<p>we speak utf-8</p>\u00BD")},
    };
    // The row's name goes into the failure message, and EXPECT lets the later rows run after a
    // mismatch.
    for (const Case &c : cases)
        EXPECT_EQ(DecodePage(c.body, c.contentType), c.expected) << c.name;
}
