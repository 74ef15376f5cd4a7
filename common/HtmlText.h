#pragma once

#include <QString>

// HTML text for every page the system writes (reports, the lines page, grid exports): one rule
// for markup characters, and the pages differ only in how they carry characters beyond ASCII.
namespace Corbalt::Html {

enum class NonAscii
{
    AsIs, // the page's file encoding decides (the lines page, grid exports)
    CharacterReference, // "&#233;": the page needs no character set of its own (report pages)
};

// & < > " as entities, so a value is safe both as text and inside a double-quoted attribute.
// A lone surrogate has no code point of its own and is written as U+FFFD.
QString Escaped(const QString &text, NonAscii nonAscii);

// "&#8364;": a code point as a decimal character reference.
QString CharacterReference(char32_t codePoint);

} // namespace Corbalt::Html
