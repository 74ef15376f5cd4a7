#pragma once

#include "PrintSurface.h"

#include "common/CorbaltError.h"

#include <QObject>
#include <QString>

#include <functional>

namespace Corbalt::Printing {

// Handles printing a page: a header on every page, a footer near the bottom of every page (with
// "%Page%" as the page number), lines built from pieces at tab columns, centred or
// right-justified, bold and underlined pieces, word-wrapped paragraphs, and the page break that
// ends a page before text would run into the footer. Everything is in twips and points.
class CPrint : public QObject
{
    Q_OBJECT

public:
    enum FontStyleType : int {
        fsLeftJustify = 1,
        fsCenter = 2,
        fsRightJustify = 4,
        fsUnBold = 8,
        fsBold = 16,
        fsNoUnderline = 32,
        fsUnderline = 64,
    };
    enum ActionType : int { aAppend = 0, aAppendPrint = 1, aBlankLine = 2, aPrintCenter = 3, aPrintRightJustified = 4 };
    enum OrientationType : int { oPortrait = 1, oLandscape = 2 };

    // Error numbers raised to callers.
    static constexpr std::uint32_t kErrPrintHeader = 0x800403E8u;
    static constexpr std::uint32_t kErrPrintFooter = 0x800403E9u;
    static constexpr std::uint32_t kErrNewPage = 0x800403EAu;
    static constexpr std::uint32_t kErrInvalidAction = 0x800403EBu;
    static constexpr std::uint32_t kErrBuildLine = 0x800403ECu;
    static constexpr std::uint32_t kErrPrintWrappedText = 0x800403EDu;
    static constexpr std::uint32_t kErrEndDoc = 0x800403EEu;

    // The surface is not owned and must outlive the object. Creating the object sets the
    // printer to portrait, Arial, 10 points; a failing printer is ignored here.
    explicit CPrint(PrintSurface &surface, QObject *parent = nullptr);

    int HeaderStyle() const { return m_headerStyle; }
    void SetHeaderStyle(int style) { m_headerStyle = style; }
    int FooterStyle() const { return m_footerStyle; }
    void SetFooterStyle(int style) { m_footerStyle = style; }
    QString Header() const { return m_header; }
    void SetHeader(const QString &text) { m_header = text; }
    QString SubHeader1() const { return m_subHeader[0]; }
    QString SubHeader2() const { return m_subHeader[1]; }
    QString SubHeader3() const { return m_subHeader[2]; }
    void SetSubHeader1(const QString &text) { m_subHeader[0] = text; }
    void SetSubHeader2(const QString &text) { m_subHeader[1] = text; }
    void SetSubHeader3(const QString &text) { m_subHeader[2] = text; }
    QString Footer() const { return m_footer; }
    void SetFooter(const QString &text) { m_footer = text; }
    int HeaderFontSize() const { return m_headerFontSize; }
    void SetHeaderFontSize(int points);
    QString HeaderFontName() const { return m_headerFontName; }
    void SetHeaderFontName(const QString &name);
    int FooterFontSize() const { return m_footerFontSize; }
    void SetFooterFontSize(int points);
    QString FooterFontName() const { return m_footerFontName; }
    void SetFooterFontName(const QString &name);
    int Orientation() const { return m_orientation; }
    void SetOrientation(int orientation);
    QString FontName() const { return m_fontName; }
    void SetFontName(const QString &name);
    int FontSize() const { return m_fontSize; }
    void SetFontSize(int points);

    void InitializePrint(bool bPrintHeader);
    // A footer that fails is passed over; a document the printer does not take raises
    // (kErrEndDoc), as the pages reach the printer only here.
    void EndDoc();
    void PrintHeader(int iTab);
    void PrintFooter();
    void NewPage();
    void BuildLine(int sAction, const QString &sText, int iTab, int fontStyle);
    void PrintWrappedText(const QString &text, double ltMar, double rtMar);
    void IsThereEnoughRoom(const QString &sText, int iLinesNeeded);

signals:
    // A new page has started and its header is printed; the caller prints its sub-headers.
    void NewPageGenerated();

private:
    struct SavedFont
    {
        QString name;
        int size;
        bool bold;
        bool underline;
    };
    SavedFont SaveFont() const;
    void RestoreFont(const SavedFont &font);
    void Justify(const QString &text, int style);
    // Prints text line by line when, even after a page break, it is taller than what is left.
    void PrintKeptTogether(const QString &text, const std::function<void()> &place, bool endLine);
    [[noreturn]] static void Raise(std::uint32_t number, const char *source, const std::exception &cause);

    PrintSurface &m_surface;
    int m_headerStyle = fsLeftJustify + fsUnBold + fsNoUnderline;
    int m_footerStyle = fsLeftJustify + fsUnBold + fsNoUnderline;
    QString m_header;
    QString m_subHeader[3];
    QString m_footer;
    int m_headerFontSize = 10;
    QString m_headerFontName;
    int m_footerFontSize = 10;
    QString m_footerFontName;
    int m_orientation = oPortrait;
    QString m_fontName;
    int m_fontSize = 10;
};

} // namespace Corbalt::Printing
