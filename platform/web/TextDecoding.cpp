#include "platform/web/TextDecoding.h"

#include <QRegularExpression>

namespace Corbalt::Platform {

namespace {

// 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// A declaration further into the page than this is content, not a declaration.
constexpr qsizetype kDeclarationWindow = 2048;

} // namespace

QString FromWindows1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = (b >= 0x80 && b <= 0x9F) ? QChar(kHighControls[b - 0x80]) : QChar(char16_t(b));
    }
    return text;
}

bool DeclaresUtf8(const QByteArray &body, const QByteArray &contentType)
{
    static const QRegularExpression header(QStringLiteral("charset\\s*=\\s*[\"']?utf-?8\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression inPage(
        QStringLiteral("(charset|encoding)\\s*=\\s*[\"']?\\s*utf-?8\\b"),
        QRegularExpression::CaseInsensitiveOption);
    if (!contentType.isEmpty())
        return header.match(QString::fromLatin1(contentType)).hasMatch();
    if (body.startsWith("\xEF\xBB\xBF"))
        return true;
    return inPage.match(QString::fromLatin1(body.left(kDeclarationWindow))).hasMatch();
}

QString DecodePage(const QByteArray &body, const QByteArray &contentType)
{
    // A header that names a charset decides; without one the page's own declaration does.
    const bool headerNamesCharset = contentType.toLower().contains("charset");
    const bool utf8 = DeclaresUtf8(body, headerNamesCharset ? contentType : QByteArray());
    if (!utf8)
        return FromWindows1252(body);
    QByteArray bytes = body;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return QString::fromUtf8(bytes);
}

} // namespace Corbalt::Platform
