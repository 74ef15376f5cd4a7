// The windows of printing/: the report viewer with a report loaded.

#include "testing/gallery/Gallery.h"

#include "common/Currency.h"
#include "platform/recordset/Recordset.h"
#include "printing/viewer/FileViewerWindow.h"
#include "testing/SmallBook.h"

#include <QFile>

#include <stdexcept>

namespace Corbalt::Gallery {

namespace {

// A report as the reports write them: the players' balances in fixed columns.
QString BalancesReport(Demo &demo)
{
    // Formats a cell that holds a Currency with two decimals in a column of 14: 1250.5 becomes
    // "1250.50" after seven blanks. A longer figure is not cut but widens its line.
    const auto amount = [](const QVariant &value) {
        return QString::number(value.value<Currency>().ToDouble(), 'f', 2).rightJustified(14);
    };
    // The widths add up to the rules of 60: the 15 letters of the title plus 45 for the date, and
    // 13 + 19 + 14 + 14 for the columns. A changed column width must be changed in the rows below
    // too.
    QString text = QStringLiteral("Player Balances") + demo.book().Day().toString(QStringLiteral("M/d/yyyy"))
                                                           .rightJustified(45)
        + QStringLiteral("\n") + QString(60, u'=') + QStringLiteral("\n")
        + QStringLiteral("Alias").leftJustified(13) + QStringLiteral("Name").leftJustified(19)
        + QStringLiteral("Credit Limit").rightJustified(14) + QStringLiteral("Balance Due").rightJustified(14)
        + QStringLiteral("\n") + QString(60, u'-') + QStringLiteral("\n");
    // The view's column name has a blank in it, so it is quoted and renamed Due for the lookup
    // below. The inner join leaves out a player who has no row in the view.
    Platform::Recordset rows;
    rows.Open(QStringLiteral("SELECT P.Alias, P.FirstName, P.LastName, P.CreditLimit, B.\"balance due\" AS Due "
                             "FROM Player P INNER JOIN vPlayerBalance B ON B.PlayerID = P.PlayerID ORDER BY P.Alias"),
              demo.connection());
    // With no rows the loop is skipped and the report is its headings alone.
    for (; !rows.IsEOF(); rows.MoveNext()) {
        const QString name = rows.Value(QStringLiteral("FirstName")).toString() + QLatin1Char(' ')
            + rows.Value(QStringLiteral("LastName")).toString();
        // Padding never shortens, so a name over 19 characters pushes the amounts of its line to
        // the right.
        text += rows.Value(QStringLiteral("Alias")).toString().leftJustified(13) + name.leftJustified(19)
            + amount(rows.Value(QStringLiteral("CreditLimit"))) + amount(rows.Value(QStringLiteral("Due")))
            + QStringLiteral("\n");
    }
    return text;
}

} // namespace

void AddPrintingEntries(Table &table)
{
    table.Add(QStringLiteral("FileViewerWindow"), [](Demo &demo) {
        const QString path = demo.folder() + QStringLiteral("/Balances.txt");
        QFile file(path);
        // A failed open stops the entry here, before the viewer is touched.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
            throw std::runtime_error("cannot write the report file");
        file.write(BalancesReport(demo).toUtf8());
        // Closing flushes the text to disk before the viewer reads the same path.
        file.close();
        // The program's one viewer window, made here and gone with the picture.
        Printing::FileViewerWindow &viewer = Printing::FileViewerWindow::Instance();
        // The returned pointer owns the viewer, so closing must not delete it as well, or it would
        // be deleted twice.
        viewer.setAttribute(Qt::WA_DeleteOnClose, false);
        viewer.LoadFile(path);
        return std::unique_ptr<Printing::FileViewerWindow>(&viewer);
    }, [](QWidget &window) { static_cast<Printing::FileViewerWindow &>(window).ShowWith(false); });
}

} // namespace Corbalt::Gallery
