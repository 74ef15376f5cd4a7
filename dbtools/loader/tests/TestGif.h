#pragma once

// Writes a picture as a GIF file, which Qt reads but does not write: four colours, each pixel
// the nearest of them, coded so that the code table never grows past three bits (a clear code
// before every second pixel). Enough for logos in tests and the gallery.

#include <QColor>
#include <QFile>
#include <QImage>
#include <QList>

namespace Corbalt::Testing {

inline bool WriteTestGif(const QString &path, const QImage &picture, const QList<QColor> &palette)
{
    QByteArray gif("GIF89a");
    const auto word = [&gif](int v) { gif.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    word(image.width());
    word(image.height());
    gif.append(char(0xF1)).append('\0').append('\0'); // a table of four colours follows
    for (int i = 0; i < 4; ++i) {
        const QColor c = i < palette.size() ? palette[i] : QColor(Qt::black);
        gif.append(char(c.red())).append(char(c.green())).append(char(c.blue()));
    }
    gif.append(char(0x2C));
    word(0);
    word(0);
    word(image.width());
    word(image.height());
    gif.append('\0').append(char(2)); // no local table; codes start at two bits and one more

    QByteArray data;
    quint32 bits = 0;
    int count = 0;
    const auto code = [&](int c) {
        bits |= quint32(c) << count;
        count += 3;
        while (count >= 8) {
            data.append(char(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    int pixel = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x, ++pixel) {
            const QColor c(image.pixel(x, y));
            int nearest = 0;
            int best = INT_MAX;
            for (int i = 0; i < 4 && i < palette.size(); ++i) {
                const int d = qAbs(c.red() - palette[i].red()) + qAbs(c.green() - palette[i].green()) +
                    qAbs(c.blue() - palette[i].blue());
                if (d < best) {
                    best = d;
                    nearest = i;
                }
            }
            if (pixel % 2 == 0)
                code(4); // clear
            code(nearest);
        }
    }
    code(5); // end of information
    if (count > 0)
        data.append(char(bits & 0xFF));
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        gif.append(char(block.size())).append(block);
    }
    gif.append('\0').append(char(0x3B));

    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(gif) == gif.size();
}

} // namespace Corbalt::Testing
