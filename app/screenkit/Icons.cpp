#include "app/screenkit/Icons.h"

#include <QFile>
#include <QImageReader>
#include <QPixmap>

namespace Corbalt::ScreenKit {

const QStringList &IconNames()
{
    static const QStringList names{
        QStringLiteral("save"),        QStringLiteral("undo"),     QStringLiteral("new"),
        QStringLiteral("delete"),      QStringLiteral("help"),     QStringLiteral("about"),
        QStringLiteral("exit"),        QStringLiteral("print"),    QStringLiteral("email"),
        QStringLiteral("lines"),       QStringLiteral("wagers"),   QStringLiteral("scores"),
        QStringLiteral("payouts"),     QStringLiteral("players"),  QStringLiteral("reports"),
        QStringLiteral("maintenance"), QStringLiteral("manager"),  QStringLiteral("sports"),
        QStringLiteral("schedule"),    QStringLiteral("custombets"), QStringLiteral("database"),
        QStringLiteral("user"),        QStringLiteral("login"),    QStringLiteral("critical"),
        QStringLiteral("warning"),     QStringLiteral("question"), QStringLiteral("information"),
    };
    return names;
}

QIcon Icon(const QString &name)
{
    const QString file = QStringLiteral(":/icons/") + name + QStringLiteral(".png");
    // A missing file would still make an icon that draws nothing.
    if (name.isEmpty() || !QFile::exists(file))
        return QIcon();
    // Read as PNG outright: left to tell the format itself, Qt's reader loads every image format
    // plugin to ask it, which cost the first window of every start a few libraries.
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

} // namespace Corbalt::ScreenKit
