#pragma once

#include <QString>

namespace Corbalt::Printing {

// What page printing needs of a printer: a current position and font, text measuring, printing
// at the position, tab columns, pages. Every length is in twips and positions are measured from
// the top left of the printable area. Failures are thrown (any std::exception).
class PrintSurface
{
public:
    virtual ~PrintSurface() = default;

    virtual double CurrentX() const = 0;
    virtual double CurrentY() const = 0;
    virtual void SetCurrentX(double x) = 0;
    virtual void SetCurrentY(double y) = 0;

    virtual QString FontName() const = 0;
    virtual double FontSize() const = 0;
    virtual bool FontBold() const = 0;
    virtual bool FontUnderline() const = 0;
    virtual void SetFontName(const QString &name) = 0;
    virtual void SetFontSize(double points) = 0;
    virtual void SetFontBold(bool bold) = 0;
    virtual void SetFontUnderline(bool underline) = 0;

    // 1 portrait, 2 landscape; it takes effect from the next page that starts.
    virtual void SetOrientation(int orientation) = 0;
    virtual int Page() const = 0;

    virtual double PageWidth() const = 0;
    virtual double PageHeight() const = 0;
    virtual double PrintableLeft() const = 0;
    virtual double PrintableWidth() const = 0;
    virtual double PrintableHeight() const = 0;

    // Width of the widest line and height of all lines of text ("" is one line high).
    virtual double TextWidth(const QString &text) const = 0;
    virtual double TextHeight(const QString &text) const = 0;

    // Prints text at the current position. Each line break starts a new line at the left edge;
    // with endLine the position then moves to the start of the next line, else it stays after
    // the text.
    virtual void Print(const QString &text, bool endLine) = 0;
    // Moves to a column of the font's average character width (1 is the left edge; below 1
    // counts as 1); a column before the current position is taken on the next line.
    virtual void TabTo(int column) = 0;

    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
    // Drops the document begun: nothing of it reaches the printer, and nothing more prints on it.
    virtual void Abort() = 0;
};

} // namespace Corbalt::Printing
