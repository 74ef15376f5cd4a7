#pragma once

#include "PrintSurface.h"

#include <QFont>
#include <QList>
#include <QPageLayout>
#include <QPointF>

class QPrinter;

namespace Corbalt::Printing {

// The printer of the platform: a QPrinter (a CUPS printer or a PDF file) painted with QPainter.
// Twips convert through the printer's resolution. The Windows font names of the screens print
// in their metric-compatible Liberation fonts. The pages are kept until EndDoc paints them onto
// the printer, because a print run once begun cannot be taken back (the platform's printers
// send or write whatever was begun): Abort, or a surface gone without EndDoc, sends nothing.
class PainterSurface : public PrintSurface
{
public:
    explicit PainterSurface(QPrinter &printer); // not owned; outlives the surface
    ~PainterSurface() override;

    double CurrentX() const override { return m_x; }
    double CurrentY() const override { return m_y; }
    void SetCurrentX(double x) override { m_x = x; }
    void SetCurrentY(double y) override { m_y = y; }

    QString FontName() const override { return m_fontName; }
    double FontSize() const override { return m_font.pointSizeF(); }
    bool FontBold() const override { return m_font.bold(); }
    bool FontUnderline() const override { return m_font.underline(); }
    void SetFontName(const QString &name) override;
    void SetFontSize(double points) override;
    void SetFontBold(bool bold) override { m_font.setBold(bold); }
    void SetFontUnderline(bool underline) override { m_font.setUnderline(underline); }

    void SetOrientation(int orientation) override;
    int Page() const override { return m_page; }

    double PageWidth() const override;
    double PageHeight() const override;
    double PrintableLeft() const override { return 0; }
    double PrintableWidth() const override;
    double PrintableHeight() const override;

    double TextWidth(const QString &text) const override;
    double TextHeight(const QString &text) const override;
    void Print(const QString &text, bool endLine) override;
    void TabTo(int column) override;
    void NewPage() override;
    void EndDoc() override;
    void Abort() override;

    // The family a printed page uses for a font name of the screens.
    static QString PrintFamily(const QString &fontName);

private:
    struct Ink
    {
        QFont font;
        QPointF at; // device pixels, the text's baseline
        QString text;
    };
    struct Sheet
    {
        QPageLayout::Orientation orientation;
        QList<Ink> inks;
    };
    // The page being printed, started with the printer's orientation of that moment.
    Sheet &CurrentSheet();
    double ToTwips(double device) const;
    double ToDevice(double twips) const;
    double LineHeight() const;

    QPrinter &m_printer;
    QList<Sheet> m_sheets;
    QFont m_font;
    QString m_fontName;
    double m_x = 0;
    double m_y = 0;
    int m_page = 1;
    bool m_ended = false;
};

} // namespace Corbalt::Printing
