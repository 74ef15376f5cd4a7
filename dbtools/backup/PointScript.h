#pragma once

#include "common/CorbaltError.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace Corbalt::Backup {

// The reader of pg_restore's script of a server point's rows (--data-only): rows in, blocks or a
// refusal out. Nothing of a script is ever run; a restore hands each block's lines to COPY as
// data, so the reader takes a line as a row only where COPY would read the same line as one row.

// One table's rows in the script: the table and columns its COPY names, and where its rows stand
// in the script (from begin up to end, each line ended by a line feed).
struct CopyBlock
{
    QString table; // "schema.table" as the dump names it
    QStringList columns;
    qint64 begin = 0;
    qint64 end = 0;
    // The column (its place in columns) whose highest value the reader keeps; -1 for none.
    qsizetype keyColumn = -1;
    std::optional<qint64> highestKey; // none when the block has no rows or no key column
};

struct RowsScript
{
    QString encoding; // of the rows' text; empty for the server's own
    QList<CopyBlock> blocks;
};

// Reads the script and takes only what such a script holds: comments, its own session settings,
// the sequences' values and COPY blocks of rows. A row is one line of COPY's text form with a
// value for each column its COPY names. What would make COPY read the lines otherwise than the
// reader is refused: a carriage return (pg_dump writes "\r"), a "\." anywhere but alone on the
// line that ends the rows (COPY takes it for the end of the data wherever it stands), a backslash
// that ends a line (COPY would join the next line to it), an encoding whose characters may hold
// a backslash's byte. A key is read as COPY will hand it to its column, escapes first
// ("\x32147483647" is 2,147,483,647); one that then is not a plain whole number is refused.
// Everything else raises through refuse(why). onCopy sees each block at its COPY line, before its
// rows, and may refuse it or name its key column.
RowsScript ReadRowsScript(QIODevice &in, const std::function<CorbaltError(const QString &)> &refuse,
                          const std::function<void(CopyBlock &)> &onCopy = {});

// A name of pg_dump's DDL at text[at]: "picks", "\"user\"" (quotes doubled inside); at moves past it.
QString SqlName(const QString &text, qsizetype &at);

// A sequence's name as a key: "public.wager_wagerid_seq".
QString SequenceKey(QString name);

// "SELECT pg_catalog.setval('public.wager_wagerid_seq', 42, true);": the sequence and the highest
// value it handed out.
std::optional<std::pair<QString, qint64>> ReadSetval(const QString &line);

} // namespace Corbalt::Backup
