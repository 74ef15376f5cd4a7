#pragma once

#include "PrintSurface.h"

#include <QList>

namespace Corbalt::Printing {

// A printer on paper that never leaves memory, for tests: fixed-pitch metrics (a character is
// 12 twips wide and a line 24 twips high per point of the font size), a letter page of
// 12240 x 15840 twips with a printable area of 11520 x 15120, and a list of what was printed.
class RecordingSurface : public PrintSurface
{
public:
    struct Item
    {
        int page;
        double x;
        double y;
        QString text;
        QString fontName;
        double fontSize;
        bool bold;
        bool underline;
    };

    double CurrentX() const override { return m_x; }
    double CurrentY() const override { return m_y; }
    void SetCurrentX(double x) override { m_x = x; }
    void SetCurrentY(double y) override { m_y = y; }

    QString FontName() const override { return m_fontName; }
    double FontSize() const override { return m_fontSize; }
    bool FontBold() const override { return m_bold; }
    bool FontUnderline() const override { return m_underline; }
    void SetFontName(const QString &name) override { m_fontName = name; }
    void SetFontSize(double points) override { m_fontSize = points; }
    void SetFontBold(bool bold) override { m_bold = bold; }
    void SetFontUnderline(bool underline) override { m_underline = underline; }

    void SetOrientation(int orientation) override { m_orientation = orientation; }
    int Page() const override { return m_page; }

    double PageWidth() const override { return 12240; }
    double PageHeight() const override { return 15840; }
    double PrintableLeft() const override { return 0; }
    double PrintableWidth() const override { return 11520; }
    double PrintableHeight() const override { return m_printableHeight; }

    double TextWidth(const QString &text) const override;
    double TextHeight(const QString &text) const override;
    void Print(const QString &text, bool endLine) override;
    void TabTo(int column) override;
    void NewPage() override;
    void EndDoc() override;
    void Abort() override { m_aborted = true; }

    // Test controls.
    double CharWidth() const { return 12 * m_fontSize; }
    double LineHeight() const { return 24 * m_fontSize; }
    void SetPrintableHeight(double twips) { m_printableHeight = twips; }
    // The next call of the named operation ("Print", "NewPage", "TabTo", "EndDoc") throws description.
    void FailOn(const QString &operation, const QString &description);

    int Orientation() const { return m_orientation; }
    bool Ended() const { return m_ended; }
    bool Aborted() const { return m_aborted; }
    const QList<Item> &Items() const { return m_items; }
    // The texts printed on one page, one entry per line (pieces of a line joined in order).
    QStringList Lines(int page) const;

private:
    void MaybeFail(const char *operation);

    double m_x = 0;
    double m_y = 0;
    QString m_fontName;
    double m_fontSize = 10;
    bool m_bold = false;
    bool m_underline = false;
    int m_orientation = 1;
    int m_page = 1;
    bool m_ended = false;
    bool m_aborted = false;
    double m_printableHeight = 15120;
    QString m_failOn;
    QString m_failDescription;
    QList<Item> m_items;
};

} // namespace Corbalt::Printing
