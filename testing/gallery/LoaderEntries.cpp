// The windows of dbtools/loader: the progress window as the loader's steps show it, with the
// product's icon and with a tall and a short "Logo.gif"; the existing-data dialog for a sport
// (as it opens, and with rename chosen) and for a season; the issues of a schedule load; the
// installer's splash window.

#include "testing/gallery/Gallery.h"

#include "app/screenkit/Icons.h"
#include "app/screenkit/frmMessage.h"
#include "app/shell/Application.h"
#include "dbtools/install/frmSplash.h"
#include "dbtools/loader/ReferenceLoad.h"
#include "dbtools/loader/frmOptions.h"
#include "dbtools/loader/frmLoadCorbalt.h"
#include "dbtools/loader/tests/TestGif.h"
#include "productinfo/CQZV.h"

#include <QDir>
#include <QPainter>
#include <QRadioButton>

namespace Corbalt::Gallery {

namespace {

// A package's logo: a name on a coloured plate.
QString WriteLogo(const QString &folder, QSize size)
{
    // Passing "." makes the folder itself, along with missing parents, so the GIF written at the
    // end has a place to go.
    QDir(folder).mkpath(QStringLiteral("."));
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0, 51, 102));
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    // The letters scale with the plate by whole-number division: a height of 96 gives 32 pixels, a
    // height of 44 gives 14.
    font.setPixelSize(size.height() / 3);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("QZV"));
    // Painting ends here so that the finished image is what the GIF writer reads.
    painter.end();
    // The palette holds the plate, the lettering and a third colour halfway between them:
    // (0+255)/2, (51+255)/2 and (102+255)/2 round to 128, 153 and 179. A change to the plate
    // colour needs the fill, this list and that midpoint changed together.
    Testing::WriteTestGif(QDir(folder).filePath(QStringLiteral("Logo.gif")), image,
                          {QColor(0, 51, 102), Qt::white, QColor(128, 153, 179), Qt::black});
    // The folder is returned, not the file, because the progress window is given the folder that
    // holds "Logo.gif".
    return folder;
}

// The logo flag is passed on as given and nothing here looks for the file, so a caller that passes
// true writes "Logo.gif" into the folder first.
std::unique_ptr<QWidget> ProgressWindow(Demo &demo, const QString &folder, bool logo, const QString &step)
{
    auto window = std::make_unique<Loader::frmLoadCorbalt>(demo.application().oQZV().Product()->Name(), folder, logo);
    window->ShowStepMessage(step);
    return window;
}

// The question is applied before a choice is made, so the click falls on the dialog as already set
// up for that sport or season.
std::unique_ptr<QWidget> Options(const Loader::OptionsQuestion &question, int choice)
{
    auto dialog = std::make_unique<Loader::frmOptions>();
    dialog->Apply(question);
    dialog->SetLogo(ScreenKit::Icon(QStringLiteral("database")).pixmap(32, 32));
    // A click is used because it emits the button's clicked signal as a user's press does, while
    // setChecked would emit only the toggled one.
    dialog->Option(choice)->click();
    return dialog;
}

} // namespace

// An entry is a name with a function that makes its window from the demo; the last one here also
// passes a function that shows the window in its own way.
void AddLoaderEntries(Table &table)
{
    table.Add(QStringLiteral("frmLoadCorbalt"), [](Demo &demo) {
        return ProgressWindow(demo, demo.folder(), false, QStringLiteral("Restructuring Database"));
    });
    table.Add(QStringLiteral("frmLoadCorbalt-TallLogo"), [](Demo &demo) {
        // Both logo files have the same name, so the tall and the short one each get a folder of
        // their own and neither overwrites the other.
        const QString folder = WriteLogo(QDir(demo.folder()).filePath(QStringLiteral("TallLogo")), QSize(96, 96));
        return ProgressWindow(demo, folder, true, QStringLiteral("Creating Restore Point"));
    });
    table.Add(QStringLiteral("frmLoadCorbalt-ShortLogo"), [](Demo &demo) {
        const QString folder = WriteLogo(QDir(demo.folder()).filePath(QStringLiteral("ShortLogo")), QSize(150, 44));
        return ProgressWindow(demo, folder, true, QStringLiteral("Validating Version"));
    });
    table.Add(QStringLiteral("frmOptions-Sport"),
              [](Demo &) { return Options(Loader::SportQuestion(QStringLiteral("NCAA Basketball")), 2); });
    table.Add(QStringLiteral("frmOptions-SportRename"),
              [](Demo &) { return Options(Loader::SportQuestion(QStringLiteral("Intercontinental Rugby League")), 1); });
    table.Add(QStringLiteral("frmOptions-Season"),
              [](Demo &) { return Options(Loader::SeasonQuestion(QStringLiteral("2030 NFL Football")), 2); });
    table.Add(QStringLiteral("frmSplash"), [](Demo &) {
        auto splash = std::make_unique<Install::frmSplash>();
        splash->SetMessage(QStringLiteral("Restoring Corbalt Database"));
        return std::unique_ptr<QWidget>(std::move(splash));
    });
    table.Add(QStringLiteral("frmMessage-ScheduleIssues"), [](Demo &) {
        // The rule line comes from the loader and is used under both headings, so the picture
        // follows the loader if that line changes.
        const QString rule = Loader::IssuesRuleLine();
        auto message = std::make_unique<ScreenKit::frmMessage>();
        message->SetText(QStringLiteral("The following issues were encountered:\r\n\r\n"
                                        "These games weren't loaded since the away or home team could not be resolved: "
                                        "\r\n") +
                         rule +
                         QStringLiteral("\r\nCould not set away team info for the Nowhere @ Chicago (10/4/2030) game"
                                        "\r\n\r\n\r\nThese games weren't loaded since the away or home team is playing "
                                        "a different\r\noppenent on the game date. You may have entered these in error in "
                                        "your sports book. \r\n") +
                         rule + QStringLiteral("\r\nDallas @ Miami (10/4/2030)\r\n"));
        message->SetCaption(QStringLiteral("Problem Loading 2030 NFL Football Season"));
        message->SetMessageStyle(48);
        message->SetFormWidth(8800);
        // The function after this one casts the window back to frmMessage without a check, which
        // holds because this maker returns nothing else.
        return std::unique_ptr<QWidget>(std::move(message));
    }, [](QWidget &window) { static_cast<ScreenKit::frmMessage &>(window).ShowMessage(); });
}

} // namespace Corbalt::Gallery
