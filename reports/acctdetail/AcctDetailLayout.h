#pragma once

// What the account detail's layouts share: the sheet's heading rows and column formats, the
// text file's column headings, the rule that picks the amount a wager shows, and the reading of
// a row's fields. The wager tickets report uses the text headings too.

#include "common/Currency.h"
#include "platform/recordset/Recordset.h"
#include "reports/ReportVariant.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>

namespace Corbalt::Reports::AcctDetail {

inline const QString kPlayerLost = QStringLiteral("Player Lost");
inline const QString kSheetName = QStringLiteral("Wager Details");
inline const QString kExcludesNote = QStringLiteral("Note: Balance Due excludes player debits/credits.");
inline const QString kIncludesNote = QStringLiteral("* Balance Due includes player debits/credits.");
inline const QString kMoneyFormat = QStringLiteral("$#,##0.00");
// Palette colours of the totals.
inline constexpr int kBlack = 1, kRed = 3, kGreen = 10, kGrey = 15;

// The trimmed text of a field of the current row ("" for Null); the name is found without
// regard to case.
QString FieldText(const Platform::Recordset &rows, const QString &name);
// "As Of: " and today's date.
QString AsOfText();
// An amount as the text files show it; an empty value stays empty.
QString MoneyText(const QVariant &value);
// The colour of a profit or loss total.
int ProfitColour(Currency amount);

// The title block from lRow on: the title, the subtitle (its row left empty when it is blank)
// and an empty band, each merged over columns 1 to iLastCol, bold and centred.
void WriteTitleBlock(ReportSheet &sheet, qint32 &lRow, const QString &sTitle, const QString &sSubTitle, qint16 iLastCol);
// The heading row at lRow: the names of the fields from iFirstField on ("Year" headed "Season",
// "Sport" not headed, " P/L" dropped when bDropProfitLoss), bold, underlined and left-aligned;
// the rows to it print on every page and the panes freeze below it, where lRow ends.
void WriteHeadingRow(ReportSheet &sheet, qint32 &lRow, const Platform::Recordset &rows, qint16 iFirstField,
                     qint16 iLastCol, bool bDropProfitLoss);

// Writes the title block and heading row from lRow on (rows 1 to 5 when it starts at 1), the
// print titles and the frozen panes; lRow ends below the heading row.
void WriteDetailHeadings(ReportSheet &sheet, qint32 &lRow, const QString &sTitle, const Platform::Recordset &rows,
                         qint16 iFirstField, const QString &sSubTitle, qint16 iLastCol);
// One column's look: its cells' alignment (0 leaves it) and number format from the block's first
// row to its last, then its width (0 leaves the autofit's).
struct ColumnLook
{
    const char *field;
    int alignment;
    const char *numberFormat;
    double width;
};
// Left-aligns the block from lFirstRow to lLastRow at 9 points, fits the widths of its columns,
// then gives each field of looks, in order, its look; a field not shown is passed over.
void FormatColumns(ReportSheet &sheet, const Platform::Recordset &rows, qint32 lFirstRow, qint32 lLastRow,
                   qint16 iFirstField, qint16 iLastCol, std::initializer_list<ColumnLook> looks);
// The alignment, widths and number formats of rows 5 to lLastRow.
void FormatDetailColumns(ReportSheet &sheet, const Platform::Recordset &rows, qint32 lLastRow, qint16 iFirstField,
                         qint16 iLastCol);

// The caption and dash lines of the fields from iFirstField on ("Sport" is never written), in
// the text file's widths.
void WriteTextColumnHeadings(ReportTextFile &file, const Platform::Recordset &rows, qint16 iFirstField);
// The text file's width of a field; 0 for one it never writes.
int TextWidth(const QString &fieldName);
// The width of the text columns before "Wager Amt": a totals line's label, so its sums stand
// under their columns.
int TextLabelWidth(const Platform::Recordset &rows, qint16 iFirstField);
// "Parlay Card" or "Teaser Card" for a card (1 or "Yes"), else the row's year and sport.
QString SeasonText(const Platform::Recordset &rows);
// The text line of the current row's fields from iFirstField on, each in its width: the season,
// a shortened bet type, amounts as money (amount is the one the wager shows), the wager date.
QString TextValueLine(const Platform::Recordset &rows, qint16 iFirstField, const QVariant &amount);

// Whether a wager's player has a parlay vig of his own. The players who have one are read once
// per run; a wager without a player alias is asked about by its id.
class ParlayVigs
{
public:
    explicit ParlayVigs(const Platform::Connection &connection)
        : m_connection(connection)
    {
    }
    bool Has(const QString &sAlias, qint32 lWagerID, const QString &sBetType);

private:
    Platform::Connection m_connection;
    std::optional<QSet<QString>> m_aliases; // lower case
};

// Whether a wager of that bet type (description) and result (both trimmed) counts what was first
// staked: a lost round robin, if-wager, reverse, or parlay whose player has a parlay vig (asked of
// parlayVig only then).
bool CountsOriginalStake(const QString &sBetType, const QString &sResult, const std::function<bool()> &parlayVig);

// The amount a row shows and totals: "OrigWagerAmt" when CountsOriginalStake, else "Wager Amt".
QVariant WagerAmount(const Platform::Recordset &rows, ParlayVigs &vigs);

} // namespace Corbalt::Reports::AcctDetail
