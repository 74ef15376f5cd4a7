#pragma once

#include "business/datacore/CDataObject.h"

namespace Corbalt {

// The settings of the wager screen's bet calculator (table Wagrex): rows of category, code and
// value for its buttons ('BTN'), what the straight and other wager buttons mean ('SWBF',
// 'AOBF': the amount is the payout to win "PW" or the stake to lose "TL") and the first-time
// instruction ('INST' 'FST'). The caller edits the rows of rstData; Save checks them as a set
// and writes every change at once.
class CWagrex : public CDataObject
{
    Q_OBJECT
public:
    explicit CWagrex(QObject *parent = nullptr);

    // sCategory and sCode are lists of quoted values, "'BTN'" or "'SWBF', 'AOBF'"; a code list
    // of blanks means every code. bSort orders by category and place (by place alone when codes
    // are given). A list that is not of quoted values raises, as does a failed read (source
    // "Get Config Info").
    bool GetConfigInfo(const QString &sCategory, const QString &sCode = QString(), bool bSort = false,
                       bool bActiveOnly = false);
    // Checks the loaded rows (a category that was not loaded passes) and writes every pending
    // change in one transaction. The messages are in Errors (RecordInvalid).
    bool Save();
    // Rows are never deleted through this class.
    bool Delete() { return false; }

    // The values of a quoted list text, in order ("'a', 'it''s'" gives a and it's); false when
    // the text is not such a list.
    static bool ParseQuotedList(const QString &sList, QStringList &values);

protected:
    QString SkipList() const override { return QStringLiteral("*WagrexID*"); }

private:
    bool ValidateRows();
    // The straight wager button rule of one category: exactly one of PW and TL is 1, the other 0.
    bool ButtonFunctionValid(const QString &category);
};

} // namespace Corbalt
