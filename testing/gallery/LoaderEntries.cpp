// The windows of dbtools/loader: the progress window as the loader's steps show it, with the
// product's icon and with a tall and a short "Logo.gif".

#include "testing/gallery/Gallery.h"

#include "app/shell/Application.h"
#include "dbtools/loader/frmLoadCorbalt.h"
#include "dbtools/loader/tests/TestGif.h"
#include "productinfo/CQZV.h"

#include <QDir>
#include <QPainter>

namespace Corbalt::Gallery {

namespace {

// A package's logo: a name on a coloured plate.
QString WriteLogo(const QString &folder, QSize size)
{
    QDir(folder).mkpath(QStringLiteral("."));
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0, 51, 102));
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(size.height() / 3);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("QZV"));
    painter.end();
    Testing::WriteTestGif(QDir(folder).filePath(QStringLiteral("Logo.gif")), image,
                          {QColor(0, 51, 102), Qt::white, QColor(128, 153, 179), Qt::black});
    return folder;
}

std::unique_ptr<QWidget> ProgressWindow(Demo &demo, const QString &folder, bool logo, const QString &step)
{
    auto window = std::make_unique<Loader::frmLoadCorbalt>(demo.application().oQZV().Product()->Name(), folder, logo);
    window->ShowStepMessage(step);
    return window;
}

} // namespace

void AddLoaderEntries(Table &table)
{
    table.Add(QStringLiteral("frmLoadCorbalt"), [](Demo &demo) {
        return ProgressWindow(demo, demo.folder(), false, QStringLiteral("Restructuring Database"));
    });
    table.Add(QStringLiteral("frmLoadCorbalt-TallLogo"), [](Demo &demo) {
        const QString folder = WriteLogo(QDir(demo.folder()).filePath(QStringLiteral("TallLogo")), QSize(96, 96));
        return ProgressWindow(demo, folder, true, QStringLiteral("Creating Restore Point"));
    });
    table.Add(QStringLiteral("frmLoadCorbalt-ShortLogo"), [](Demo &demo) {
        const QString folder = WriteLogo(QDir(demo.folder()).filePath(QStringLiteral("ShortLogo")), QSize(150, 44));
        return ProgressWindow(demo, folder, true, QStringLiteral("Validating Version"));
    });
}

} // namespace Corbalt::Gallery
