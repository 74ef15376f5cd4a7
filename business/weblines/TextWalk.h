#pragma once

#include <QString>

namespace Corbalt {

// The walk over a page's text that the page readers share. W is the working text, which only
// ever loses its front; P is the position the last search gave, counted from 1, 0 for not found.
// Every search is plain, case-sensitive and starts at the first character of W.
class TextWalk
{
public:
    explicit TextWalk(QString text = QString()) : m_text(std::move(text)) {}

    const QString &Text() const { return m_text; }
    void SetText(const QString &text) { m_text = text; }
    qsizetype Position() const { return m_position; }
    void SetPosition(qsizetype position) { m_position = position; }

    // P := the position of the first marker; W stays.
    qsizetype Find(const QString &marker);
    // P := the position of the first marker and W := the text after it. A missing marker leaves
    // P 0 and W without its first (length of the marker - 1) characters, and the walk goes on.
    void CutPast(const QString &marker);
    // P := the position of the first end marker; the value is the text between the last ">" at
    // or before P and P (from the start of W when there is none). W stays. A missing end marker
    // raises (invalid procedure call, source "TextWalk"): the reader ends there.
    QString ValueBefore(const QString &end);
    // The same for a position a rule chose; a position below 1 raises as a missing marker does.
    QString ValueBeforePosition(qsizetype position);

    // "-", "" and a value ending in four "&nbsp;" are "OFF"; others stay.
    static QString OffRule(const QString &value);
    // The leading decimal number of a cell, 0 for a cell without one ("&nbsp;").
    static long long CellNumber(const QString &cell);

private:
    QString m_text;
    qsizetype m_position = 0;
};

} // namespace Corbalt
