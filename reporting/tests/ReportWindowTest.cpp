// The report window offscreen on the installed catalogue: its caption and date, the output
// options a report allows, a report the catalogue could not load, the parameter panel's places
// in twips, scrolling, Help and Exit.

#include "reporting/frmReports.h"

#include "common/PromptService.h"
#include "productinfo/tests/MakerTestDatabase.h"
#include "testing/PromptRecorder.h"
#include "testing/TestClock.h"

#include <QApplication>
#include <QWheelEvent>

using namespace Corbalt;
using namespace Corbalt::Testing;
using Reporting::frmReports;

namespace {

// Drives frmReports on its own, without the program around it, against a maker's database that
// SetUp opens through a CQZV. A test arranges the clock and the tables first, then calls Window(),
// which builds, loads and shows the form, and Choose(), which selects a report in the list. It
// then reads the widgets and the places in twips. What leaves the form is caught in the fixture:
// message boxes in prompts, documents in opened, unload calls in unloads.
class ReportWindowTest : public MakerTest
{
protected:
    void SetUp() override
    {
        MakerTest::SetUp();
        // A skip raised in the base SetUp ends just that function, so it has to be tested again
        // here. TearDown still runs after a skip, which is why it checks qzv for null.
        if (IsSkipped())
            return;
        qzv = std::make_shared<CQZV>(QDir::tempPath());
        maker().Open(*qzv);
        qzv->Product()->SetCode(QStringLiteral("XQB"));
    }
    void TearDown() override
    {
        // The form shares qzv, so it goes first, while the connection is still open and the
        // database still exists.
        window.reset();
        if (qzv)
            qzv->CloseConnection();
        MakerTest::TearDown();
    }

    // The reference stays good until the next call or TearDown, since either one destroys the
    // form. The callbacks capture the fixture, and go into the context before Form_Load so that
    // loading already has them.
    frmReports &Window()
    {
        frmReports::Context context;
        context.qzv = qzv;
        context.programFolder = QStringLiteral("/opt/qzv/Reports");
        context.onUnload = [this] { ++unloads; };
        context.openDocument = [this](const QString &file) { opened << file; };
        window = std::make_unique<frmReports>(std::move(context));
        window->Form_Load();
        window->show();
        return *window;
    }

    void Choose(frmReports &form, const QString &name)
    {
        // Exactly one exact match is required. A failed ASSERT leaves this helper alone and the
        // calling test goes on, with the selection as it was.
        const QList<QListWidgetItem *> found = form.lstReports()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        form.lstReports()->setCurrentItem(found.first());
    }

    std::shared_ptr<CQZV> qzv;
    std::unique_ptr<frmReports> window;
    PromptRecorder prompts;
    QStringList opened;
    int unloads = 0;
};

} // namespace

TEST_P(ReportWindowTest, OpensWithTheProductsCaptionAndNothingChosen)
{
    // The clock has to stand before Window(), because the date label is checked as loading left
    // it.
    FixedClock clock(QDateTime(QDate(2007, 3, 5), QTime(9, 30)));
    frmReports &form = Window();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Corbalt Reports"));
    EXPECT_EQ(form.lblTitle()->text(), QStringLiteral("Corbalt Reports"));
    EXPECT_EQ(form.lblDate()->text(), QStringLiteral("March 5, 2007"));
    EXPECT_EQ(form.lstReports()->count(), 8);
    EXPECT_EQ(form.lstReports()->currentItem(), nullptr);
    EXPECT_EQ(form.lstReports()->item(0)->data(Qt::UserRole).toInt(), 1);
    EXPECT_TRUE(form.lblReportDesc()->text().isEmpty());
    EXPECT_TRUE(form.optFormat(frmReports::Excel)->isChecked());
    EXPECT_TRUE(form.optFormat(frmReports::Excel)->isEnabled());
    EXPECT_FALSE(form.optFormat(frmReports::Html)->isEnabled());
    EXPECT_FALSE(form.bParametersLoaded());
    EXPECT_EQ(form.focusWidget(), form.lstReports());
    // The panel as the design puts it, in twips.
    EXPECT_EQ(form.picOutterTwips(), QRect(120, 600, 6800, 3915));
    // Inner and outer panel have the same size at the start, nine rows of 435 twips, so there is
    // nothing to scroll.
    EXPECT_EQ(form.picInnerTwips(), QRect(0, 0, 6800, 3915));
    EXPECT_FALSE(form.vsrScroll()->isVisibleTo(&form));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(form.lblRequired(i)->isVisibleTo(&form));
    EXPECT_EQ(prompts.prompts().size(), 0);
}

TEST(ReportWindowDate, IsWrittenInEnglishWhateverTheLocale)
{
    // The default locale belongs to the whole process. It is kept here and put back at the end,
    // and the checks between are EXPECTs, so a failure cannot skip that.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(frmReports::DateText(QDate(2007, 3, 5)), QStringLiteral("March 5, 2007"));
    EXPECT_EQ(frmReports::DateText(QDate(2010, 12, 31)), QStringLiteral("December 31, 2010"));
    QLocale::setDefault(before);
}

// HTML only for the pick sheet and the balance summary; leaving HTML for another report
// selects the text file.
TEST_P(ReportWindowTest, TheHtmlOptionFollowsTheReport)
{
    frmReports &form = Window();
    struct Step
    {
        const char *report;
        bool chooseHtml;
        bool htmlEnabled;
        int checked;
    };
    // The steps run on one form and each builds on the last. HTML, chosen in the first, survives
    // the second; the third turns it into the text file; the fourth enables HTML again but leaves
    // the text file checked.
    const Step steps[] = {
        {"Pick Sheet", true, true, frmReports::Html},
        {"Balance Summary", false, true, frmReports::Html},
        {"Exposure Report", false, false, frmReports::TextFile},
        {"Balance Summary", false, true, frmReports::TextFile},
        {"Account Detail", false, false, frmReports::TextFile},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.report);
        Choose(form, QString::fromLatin1(step.report));
        if (step.chooseHtml)
            form.optFormat(frmReports::Html)->setChecked(true);
        EXPECT_EQ(form.optFormat(frmReports::Html)->isEnabled(), step.htmlEnabled);
        EXPECT_TRUE(form.optFormat(step.checked)->isChecked());
    }
    EXPECT_TRUE(prompts.empty());
}

TEST_P(ReportWindowTest, ChoosingAReportShowsItsDescriptionAndClearsThePanel)
{
    frmReports &form = Window();
    Choose(form, QStringLiteral("Exposure Report"));
    EXPECT_EQ(form.sReportID(), QStringLiteral("7"));
    EXPECT_EQ(form.lblReportDesc()->text(),
              QStringLiteral("What the book would pay on each side of every game and period with straight wagers, with the "
                             "current lines."));
    // Its three rows: the panel shrinks to them.
    EXPECT_EQ(form.picOutterTwips().height(), 3 * 435);
    EXPECT_TRUE(form.bParametersLoaded());
    EXPECT_FALSE(form.lblLoadingParameters()->isVisibleTo(&form));
    // Its Game Date Range is not required: no note.
    EXPECT_FALSE(form.lblRequired(0)->isVisibleTo(&form));

    // A second choice replaces the three rows by five, which puts the note at 600 + 2175 + 60 =
    // 2835 twips.
    Choose(form, QStringLiteral("Pick Sheet"));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(form.lblRequired(i)->isVisibleTo(&form));
    // Under its five rows.
    EXPECT_EQ(form.requiredNoteTop(), 600 + 5 * 435 + 60);
}

TEST_P(ReportWindowTest, TheMessagesStandInTheMiddleOfTheFrame)
{
    frmReports &form = Window();
    for (QLineEdit *box : {form.lblLoadingParameters(), form.lblNoParameters()}) {
        SCOPED_TRACE(box->objectName().toStdString());
        if (box == form.lblLoadingParameters())
            form.ShowLoadingParameters();
        else
            form.ShowNoParameters();
        EXPECT_TRUE(box->isVisibleTo(&form));
        const QRect place = form.messageTwips();
        EXPECT_EQ(place.left(), 120 + 30);
        EXPECT_EQ(place.width(), 6800 - 100);
        // The middle is that of a frame 4890 high, not of the panel: a message 300 high would
        // start at 2445 - 150 = 2295.
        EXPECT_EQ(place.top(), 4890 / 2 - place.height() / 2);
        form.HideParameterMessages();
        EXPECT_FALSE(box->isVisibleTo(&form));
    }
}

// A report that is listed but that the catalogue left out (its parameters could not be read):
// choosing it says so, and the window keeps what it showed.
TEST_P(ReportWindowTest, AReportTheCatalogueLeftOutCannotBeChosen)
{
    // Renamed after the connection is open but before Form_Load reads the catalogue. The Report
    // table is untouched, so the list still has its eight names while oReports() is empty.
    maker().Exec(QStringLiteral("ALTER TABLE ReportParameter RENAME TO ReportParameterGone"));
    frmReports &form = Window();
    ASSERT_EQ(form.lstReports()->count(), 8);
    EXPECT_EQ(form.oReports().Count(), 0);
    // A text of the test's own, because an untouched label is empty and could not be told from one
    // that was cleared.
    form.lblReportDesc()->setText(QStringLiteral("before"));
    Choose(form, QStringLiteral("Hot Game Report"));
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Reports"));
    EXPECT_EQ(prompts.last().text,
              QStringLiteral("The report \"Hot Game Report\" could not be read from the report catalogue."));
    // The mask keeps the icon bits of the style and drops the buttons.
    EXPECT_EQ(prompts.last().style & 0x70, MsgBox::Exclamation);
    EXPECT_EQ(form.lblReportDesc()->text(), QStringLiteral("before"));
    EXPECT_FALSE(form.lblLoadingParameters()->isVisibleTo(&form));
}

TEST_P(ReportWindowTest, TheScrollBarAndTheWheelMoveThePanelByRows)
{
    frmReports &form = Window();
    QWidget *picInner = form.picInner();
    // Sends one wheel event straight to the inner panel. Qt counts 120 as one notch, and a
    // negative amount rolls towards the user, which moves down the list.
    auto wheel = [&](int amount) {
        QWheelEvent event(QPointF(5, 5), picInner->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, amount),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(picInner, &event);
    };
    Choose(form, QStringLiteral("Exposure Report"));
    // Its three rows fit, no scroll bar: the wheel does nothing.
    wheel(-120);
    EXPECT_EQ(form.picInnerTwips().top(), 0);

    // The range is set by hand instead of by a taller report: 870 is two rows of 435, so the bar
    // has the stops 0, 435 and 870.
    form.findChild<QWidget *>(QStringLiteral("vsrScrollHost"))->show();
    form.vsrScroll()->SetMax(870);
    form.vsrScroll()->SetSmallChange(435);
    form.vsrScroll()->SetValue(0);
    wheel(-120);
    EXPECT_EQ(form.vsrScroll()->Value(), 435);
    EXPECT_EQ(form.picInnerTwips().top(), -435);
    wheel(-120);
    wheel(-120); // at the end of the range the panel stays
    EXPECT_EQ(form.picInnerTwips().top(), -870);
    // One notch back leads from -870 to -435, so the notch spent at the end was not stored up.
    wheel(120);
    EXPECT_EQ(form.picInnerTwips().top(), -435);
}

TEST_P(ReportWindowTest, HelpOpensTheManualAndExitUnloads)
{
    frmReports &form = Window();
    form.cmdButton_Click(2);
    EXPECT_EQ(opened, QStringList{QStringLiteral("/opt/qzv/Reports/Report Manager Manual.htm")});
    EXPECT_TRUE(form.isVisible());
    // The fixture owns the form, so it can still be asked whether it is visible after Exit has
    // closed it.
    form.cmdButton_Click(7);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(unloads, 1);
}

// The TEST_P cases run once for each back-end; the date test is a plain TEST and needs no
// database.
CORBALT_INSTANTIATE_BACKENDS(ReportWindowTest);
