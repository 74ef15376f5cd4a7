/*
 * Lays out text on a PrintSurface with a header, a footer and page breaks. BuildLine and
 * PrintWrappedText ask IsThereEnoughRoom before they print; when the text does not fit, it prints
 * the footer and turns the page, and NewPage prints the header. Position and font live in the
 * surface and are shared by all methods, so the printing methods save the font before they change
 * it and restore it afterwards. Raise turns a failure into a CorbaltError that carries the number
 * and name of the method.
 */
#include "CPrint.h"

#include <cmath>
#include <functional>
#include <optional>

namespace Corbalt::Printing {

namespace {

const QString kDefaultFont = QStringLiteral("Arial");
constexpr int kDefaultSize = 10;

// The texts of the screens end their lines with CR LF; the printer starts a line at each LF.
QString Lines(const QString &text)
{
    return QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

bool IsBlank(QChar c)
{
    // Control characters count as blank too, so a CR ends a word; a no-break space (160) does not.
    return c.unicode() <= 32;
}

} // namespace

CPrint::CPrint(PrintSurface &surface, QObject *parent) : QObject(parent), m_surface(surface)
{
    // A machine without a printer still creates the object.
    auto ignoring = [](auto &&step) {
        // Each step has its own try, so one failure does not skip the rest. The setters store
        // their member before they call the surface, so the defaults are in place even when the
        // surface throws.
        try {
            step();
        } catch (const std::exception &) {
        }
    };
    ignoring([&] { SetOrientation(oPortrait); });
    ignoring([&] { SetFontName(kDefaultFont); });
    ignoring([&] { SetFontSize(kDefaultSize); });
    m_headerFontName = m_fontName;
    m_headerFontSize = m_fontSize;
    m_footerFontName = m_fontName;
    // Takes the size the surface reports, which may differ from the one asked for; a result of 0
    // or less falls back to the body size.
    ignoring([&] { m_footerFontSize = static_cast<int>(std::lround(m_surface.FontSize())); });
    if (m_footerFontSize <= 0)
        m_footerFontSize = m_fontSize;
}

void CPrint::SetHeaderFontSize(int points)
{
    // Zero or less means the body size at the time of this call; a later SetFontSize does not
    // change it.
    m_headerFontSize = points <= 0 ? m_fontSize : points;
}

void CPrint::SetHeaderFontName(const QString &name)
{
    m_headerFontName = name.trimmed().isEmpty() ? m_fontName : name;
}

void CPrint::SetFooterFontSize(int points)
{
    m_footerFontSize = points <= 0 ? m_fontSize : points;
}

void CPrint::SetFooterFontName(const QString &name)
{
    m_footerFontName = name.trimmed().isEmpty() ? m_fontName : name;
}

void CPrint::SetOrientation(int orientation)
{
    m_orientation = orientation;
    // The surface gets portrait for any value but oLandscape, while the member keeps the value as
    // given.
    m_surface.SetOrientation(orientation == oLandscape ? oLandscape : oPortrait);
}

void CPrint::SetFontName(const QString &name)
{
    m_fontName = name.trimmed().isEmpty() ? kDefaultFont : name;
    m_surface.SetFontName(m_fontName);
}

void CPrint::SetFontSize(int points)
{
    m_fontSize = points <= 0 ? kDefaultSize : points;
    m_surface.SetFontSize(m_fontSize);
}

CPrint::SavedFont CPrint::SaveFont() const
{
    return {m_surface.FontName(), static_cast<int>(std::lround(m_surface.FontSize())), m_surface.FontBold(),
            m_surface.FontUnderline()};
}

void CPrint::RestoreFont(const SavedFont &font)
{
    m_surface.SetFontName(font.name);
    m_surface.SetFontSize(font.size);
    m_surface.SetFontBold(font.bold);
    m_surface.SetFontUnderline(font.underline);
}

// Always throws. The cause's text is kept, but number and source become those of the calling
// method, so after nested calls the outermost one is reported.
void CPrint::Raise(std::uint32_t number, const char *source, const std::exception &cause)
{
    if (const auto *own = dynamic_cast<const CorbaltError *>(&cause))
        throw CorbaltError(number, QString::fromLatin1(source), own->Description());
    throw CorbaltError(number, QString::fromLatin1(source), QString::fromLocal8Bit(cause.what()));
}

// Left wins over centre and centre over right when several bits are set; with none the position
// stays. On a page 12000 wide, a text of 2000 starts at 5000 when centred and at 9100 when
// right-justified.
void CPrint::Justify(const QString &text, int style)
{
    if (style & fsLeftJustify)
        return;
    if (style & fsCenter)
        m_surface.SetCurrentX((m_surface.PageWidth() - m_surface.TextWidth(text)) / 2);
    else if (style & fsRightJustify)
        m_surface.SetCurrentX(m_surface.PageWidth() - m_surface.TextWidth(text) - 900);
}

void CPrint::InitializePrint(bool bPrintHeader)
{
    m_surface.SetCurrentY(0);
    if (!m_header.trimmed().isEmpty() && bPrintHeader)
        PrintHeader(0);
}

void CPrint::EndDoc()
{
    // A footer that fails must not keep the document from being finished, so its error is dropped;
    // only the surface's own EndDoc can raise one.
    try {
        if (!m_footer.trimmed().isEmpty())
            PrintFooter();
    } catch (const std::exception &) {
    }
    try {
        m_surface.EndDoc();
    } catch (const std::exception &e) {
        Raise(kErrEndDoc, "EndDoc", e);
    }
}

void CPrint::PrintHeader(int iTab)
{
    try {
        const SavedFont saved = SaveFont();
        m_surface.SetFontBold(m_headerStyle & fsBold);
        m_surface.SetFontUnderline(m_headerStyle & fsUnderline);
        m_surface.SetFontName(m_headerFontName);
        m_surface.SetFontSize(m_headerFontSize);
        const QString text = Lines(m_header);
        // Comes after the font is set, because Justify measures the text in the current font.
        if (iTab > 0)
            m_surface.TabTo(iTab);
        else
            Justify(text, m_headerStyle);
        m_surface.Print(text, true);
        // The font goes back before the blank line, so that the gap is printed in the body font.
        RestoreFont(saved);
        BuildLine(aBlankLine, QString(), 0, 0);
    } catch (const std::exception &e) {
        Raise(kErrPrintHeader, "PrintHeader", e);
    }
}

void CPrint::PrintFooter()
{
    try {
        const SavedFont saved = SaveFont();
        m_surface.SetFontBold(m_footerStyle & fsBold);
        m_surface.SetFontUnderline(m_footerStyle & fsUnderline);
        m_surface.SetFontName(m_footerFontName);
        m_surface.SetFontSize(m_footerFontSize);
        const QString text = Lines(m_footer);
        Justify(text, m_footerStyle);
        // Placed upwards from the page's end: with a height of 15000 and a text 200 high, at 15000
        // - 870 = 14130.
        m_surface.SetCurrentY(std::trunc(m_surface.PageHeight()) - 4.35 * m_surface.TextHeight(text));
        // The page number goes into a copy, so m_footer keeps its mark for the next page.
        QString printed = text;
        printed.replace(QLatin1String("%Page%"), QString::number(m_surface.Page()));
        m_surface.Print(printed, true);
        RestoreFont(saved);
    } catch (const std::exception &e) {
        Raise(kErrPrintFooter, "PrintFooter", e);
    }
}

void CPrint::NewPage()
{
    try {
        m_surface.NewPage();
        if (!m_header.trimmed().isEmpty())
            PrintHeader(0);
    } catch (const std::exception &e) {
        Raise(kErrNewPage, "NewPage", e);
    }
    // Emitted after the header, and outside the try, so that an exception from a handler is not
    // reported as a NewPage error.
    emit NewPageGenerated();
}

void CPrint::IsThereEnoughRoom(const QString &sText, int iLinesNeeded)
{
    const int lines = iLinesNeeded < 1 ? 1 : iLinesNeeded;
    // Compares where the text would end with the page less two footer heights. With a printable
    // height of 15000, a footer and a line of 240 each and two lines needed, the limit is 14520:
    // from 14000 the text ends at 14480 and fits, from 14100 it ends at 14580 and turns the page.
    const double needed = m_surface.TextHeight(Lines(sText)) * lines + m_surface.CurrentY();
    const double available = m_surface.PrintableHeight() - 2 * m_surface.TextHeight(Lines(m_footer));
    if (available < needed) {
        if (!m_footer.trimmed().isEmpty())
            PrintFooter();
        NewPage();
    }
}

// The position comes as a callback because it has to be set after a page turn, which moves it.
void CPrint::PrintKeptTogether(const QString &text, const std::function<void()> &place, bool endLine)
{
    const QStringList lines = text.split(u'\n');
    const auto room = [&] { return m_surface.PrintableHeight() - 2 * m_surface.TextHeight(Lines(m_footer)); };
    // A block that fits on a page is kept together; a taller one would leave a page empty
    // before it, so it starts where it is.
    if (lines.size() == 1 || m_surface.TextHeight(text) <= room())
        IsThereEnoughRoom(text, 0);
    // Asked again because a page turn may have changed CurrentY. A single line is printed in any
    // case, since it cannot be split.
    if (lines.size() == 1 || m_surface.CurrentY() + m_surface.TextHeight(text) <= room()) {
        place();
        m_surface.Print(text, endLine);
        return;
    }
    // Taller than what is left: continue on as many pages as it needs.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        IsThereEnoughRoom(lines[i], 0);
        // Only the first line is placed, as when the block is printed whole.
        if (i == 0)
            place();
        // Every line but the last is ended; the last follows endLine, so that aAppend can be
        // continued on the same line.
        m_surface.Print(lines[i], endLine || i + 1 < lines.size());
    }
}

// Prints one piece of text by its action. The two append actions start at iTab and differ only in
// ending the line; iTab has no effect on the others. The style bits switch bold and underline on
// but never off.
void CPrint::BuildLine(int sAction, const QString &sText, int iTab, int fontStyle)
{
    if (iTab < 0)
        iTab = 0;
    std::optional<SavedFont> saved;
    try {
        if (fontStyle != 0) {
            saved = SaveFont();
            if (fontStyle & fsBold)
                m_surface.SetFontBold(true);
            if (fontStyle & fsUnderline)
                m_surface.SetFontUnderline(true);
        }
        const QString text = Lines(sText);
        switch (sAction) {
        case aAppend:
        case aAppendPrint:
            PrintKeptTogether(text, [&] { m_surface.TabTo(iTab); }, sAction == aAppendPrint);
            break;
        case aBlankLine:
            m_surface.Print(QString(), true);
            break;
        case aPrintCenter:
        case aPrintRightJustified:
            PrintKeptTogether(text, [&] { Justify(text, sAction == aPrintCenter ? fsCenter : fsRightJustify); }, true);
            break;
        default:
            // The throw skips the restore below, so the font is put back here.
            if (saved)
                RestoreFont(*saved);
            throw CorbaltError(kErrInvalidAction, QStringLiteral("BuildLine"), QStringLiteral("Invalid action passed."));
        }
        if (saved)
            RestoreFont(*saved);
    } catch (const CorbaltError &e) {
        // An invalid action keeps its own number; other errors are given BuildLine's.
        if (e.Number() == kErrInvalidAction)
            throw;
        Raise(kErrBuildLine, "BuildLine", e);
    } catch (const std::exception &e) {
        Raise(kErrBuildLine, "BuildLine", e);
    }
}

// Prints word by word and starts a new line at ltMar when the next word would pass the right edge.
// Blanks are printed as they come, so runs of spaces are kept.
void CPrint::PrintWrappedText(const QString &text, double ltMar, double rtMar)
{
    try {
        const SavedFont saved = SaveFont();
        const double right = m_surface.PrintableLeft() + m_surface.PrintableWidth() - rtMar;
        // The unit of the tab stops. The tab branch tests it for more than 0 before dividing by
        // it.
        const double digit = m_surface.TextWidth(QStringLiteral("0"));
        m_surface.SetCurrentX(ltMar);
        bool newLine = true;
        qsizetype i = 0;
        const qsizetype n = text.size();
        while (i < n) {
            const qsizetype start = i;
            while (i < n && !IsBlank(text[i]))
                ++i;
            const QString word = text.mid(start, i - start);
            // A word too wide for any line gets a line of its own, not an empty one before it.
            if (!newLine && m_surface.CurrentX() + m_surface.TextWidth(word) > right) {
                m_surface.Print(QString(), true);
                m_surface.SetCurrentX(ltMar);
                newLine = true;
            }
            if (newLine) {
                // Room is checked once at the start of a line. A page turn moves the position, so
                // the left margin is set again afterwards.
                IsThereEnoughRoom(word, 0);
                m_surface.SetCurrentX(ltMar);
                newLine = false;
            }
            m_surface.Print(word, false);
            // A CR matches no branch and is skipped, so CR LF breaks the line once.
            for (; i < n && IsBlank(text[i]); ++i) {
                const QChar c = text[i];
                if (c == u' ') {
                    m_surface.Print(QStringLiteral(" "), false);
                } else if (c == u'\n') {
                    IsThereEnoughRoom(QStringLiteral(" "), 0);
                    m_surface.SetCurrentX(ltMar);
                    m_surface.Print(QString(), true);
                    newLine = true;
                } else if (c == u'\t' && digit > 0) {
                    // Tab stops every ten digit widths from the left edge.
                    const long e = std::lrint(m_surface.CurrentX() / digit);
                    // The next stop is always further on: from 23 digit widths it is 23 + 10 - 3 =
                    // 30, and from exactly 30 it is 40.
                    const long stop = e + 10 - (e % 10);
                    m_surface.SetCurrentX(digit * stop);
                }
            }
        }
        RestoreFont(saved);
    } catch (const std::exception &e) {
        Raise(kErrPrintWrappedText, "PrintWrappedText", e);
    }
}

} // namespace Corbalt::Printing
