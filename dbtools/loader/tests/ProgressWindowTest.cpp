// The progress window: its texts, and its layout with and without the special logo.

#include "dbtools/loader/frmLoadCorbalt.h"
#include "dbtools/loader/tests/TestGif.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>

namespace Corbalt::Testing {
namespace {

// The tests put up a real progress window over a temporary folder and read its child labels by
// object name, so texts and geometry are checked as the widgets hold them. One test follows the
// title and the step messages up to the closing of the window. The other writes a Logo.gif into
// the folder before the window is made, then compares the special logo's rectangle with those of
// the title and the wait text. The helper here paints the picture for that file, a navy ground
// with a white band near its top.
QImage Logo(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 128));
    QPainter painter(&image);
    painter.fillRect(4, 4, width - 8, height / 3, Qt::white);
    return image;
}

// Holds both colours that Logo paints, navy and white, with gray and black besides.
const QList<QColor> kLogoColours = {QColor(0, 0, 128), Qt::white, Qt::gray, Qt::black};

TEST(LoaderProgressWindow, ShowsTheProductAndTheLastStep)
{
    QTemporaryDir folder;
    Loader::frmLoadCorbalt window(QStringLiteral("Corbalt"), folder.path(), false);
    EXPECT_EQ(window.windowTitle(), "Corbalt");
    EXPECT_EQ(window.findChild<QLabel *>("lblTitle")->text(), "Corbalt");
    EXPECT_EQ(window.Message(), "Analyzing Corbalt Data");
    EXPECT_EQ(window.findChild<QLabel *>("lblWait")->text(), "Please Wait...");
    window.show();
    window.ShowStepMessage(QStringLiteral("Creating Restore Point"));
    window.ShowStepMessage(QStringLiteral("Restructuring Database"));
    EXPECT_EQ(window.Message(), "Restructuring Database");
    // Never smaller than the design's 5775 by 1635 twips.
    EXPECT_GE(window.width(), 5775 / 15);
    // At 15 twips to the pixel the two bounds come to 385 and 109 pixels.
    EXPECT_GE(window.height(), 1635 / 15);
    window.CloseWindow();
    EXPECT_FALSE(window.isVisible());
}

TEST(LoaderProgressWindow, TheLogoTakesThePlaceOfTheIconWhenItIsThere)
{
    QTemporaryDir folder;
    {
        Loader::frmLoadCorbalt window(QStringLiteral("Corbalt"), folder.path(), true);
        EXPECT_FALSE(window.LogoShown()) << "no Logo.gif: the standard layout";
        EXPECT_FALSE(window.findChild<QLabel *>("picLogo")->isHidden());
    }
    const QString logo = QDir(folder.path()).filePath("Logo.gif");
    struct Row
    {
        const char *name;
        QSize size;
        bool titleBesideLogo; // the short logo's title, centred on the logo
    };
    const Row rows[] = {{"tall", QSize(160, 110), false}, {"short", QSize(240, 48), true}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row writes the picture anew under the same name, before its own window is made.
        ASSERT_TRUE(WriteTestGif(logo, Logo(row.size.width(), row.size.height()), kLogoColours));
        Loader::frmLoadCorbalt window(QStringLiteral("Corbalt"), folder.path(), true);
        window.show();
        ASSERT_TRUE(window.LogoShown());
        const QLabel *special = window.findChild<QLabel *>("picSpecialLogo");
        const QLabel *title = window.findChild<QLabel *>("lblTitle");
        const QLabel *wait = window.findChild<QLabel *>("lblWait");
        EXPECT_TRUE(window.findChild<QLabel *>("picLogo")->isHidden());
        EXPECT_EQ(special->size(), row.size);
        // The texts stand right of the logo; the window holds the lower of logo and texts.
        EXPECT_GT(title->x(), special->geometry().right());
        EXPECT_GE(window.height(), std::max(special->geometry().bottom(), wait->geometry().bottom()));
        EXPECT_GE(title->y(), special->y()) << "never above the logo";
        const int titleCentre = title->geometry().center().y();
        const int logoCentre = special->geometry().center().y();
        if (row.titleBesideLogo) {
            // QRect's centre is a whole pixel, rounded down for an even height, so two pixels of
            // difference still count as centred.
            EXPECT_NEAR(titleCentre, logoCentre, 2);
            EXPECT_GT(wait->y(), special->geometry().bottom());
        } else {
            // Beside a tall logo the wait text may reach below the logo's lower edge, but by less
            // than 40 pixels.
            EXPECT_LT(wait->geometry().bottom(), special->geometry().bottom() + 40);
        }
    }
}

} // namespace
} // namespace Corbalt::Testing
