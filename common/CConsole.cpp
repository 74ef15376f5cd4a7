#include "common/CConsole.h"

#include <unistd.h>

namespace Corbalt {

namespace {

constexpr int kBufferSize = 256;
const char kTitleColours[] = "\033[1;37;44m"; // bright white on blue
const char kPlainColours[] = "\033[0m";       // the terminal's own light grey on black

// Blanks only: the line ending itself must stay visible to the test.
QString WithoutOuterBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

} // namespace

CConsole::CConsole(std::FILE *input, std::FILE *output, std::FILE *error)
    : m_sourceIn(input), m_sourceOut(output), m_sourceErr(error)
{
}

CConsole::~CConsole() { Destroy(); }

bool CConsole::Terminal() const { return m_out && isatty(fileno(m_out)); }

void CConsole::Init(const QString &sConsoleTitle)
{
    m_in = m_sourceIn;
    m_out = m_sourceOut;
    m_err = m_sourceErr;
    if (Terminal()) {
        std::fprintf(m_out, "\033]0;%s\007", sConsoleTitle.toLocal8Bit().constData());
        std::fputs(kTitleColours, m_out);
    }
    Display(sConsoleTitle);
    if (Terminal())
        std::fputs(kPlainColours, m_out);
    if (m_out)
        std::fflush(m_out);
}

void CConsole::Destroy()
{
    if (m_out)
        std::fflush(m_out);
    m_in = m_out = m_err = nullptr;
}

void CConsole::Display(QString &szOut)
{
    if (!WithoutOuterBlanks(szOut).endsWith(QLatin1String("\r\n")))
        szOut += QLatin1String("\r\n");
    if (!m_out)
        return;
    const QByteArray bytes = szOut.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), m_out);
    std::fflush(m_out);
}

void CConsole::Display(const QString &szOut)
{
    QString text = szOut;
    Display(text);
}

QString CConsole::Read()
{
    if (!m_in)
        return {};
    QByteArray line;
    int c = 0;
    while ((c = std::fgetc(m_in)) != EOF && c != '\n')
        line.append(static_cast<char>(c));
    if (c == EOF && line.isEmpty())
        return {};
    if (line.endsWith('\r'))
        line.chop(1);
    // The console handed the line over with CR LF in a buffer of 256 characters; a line that
    // left no room for the ending NUL came back empty.
    if (line.size() + 2 >= kBufferSize)
        return {};
    return QString::fromLocal8Bit(line);
}

} // namespace Corbalt
