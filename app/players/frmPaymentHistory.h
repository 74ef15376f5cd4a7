#pragma once

#include "app/screenkit/GridPrint.h"
#include "app/screenkit/PermissionCheck.h"
#include "app/screenkit/GridFileCommands.h"
#include "platform/recordset/Connection.h"

#include <QHash>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;

namespace Corbalt {
class CAnchor;
class CPlayer;
class CorbaltError;
} // namespace Corbalt
namespace Corbalt::Controls {
class DatePicker;
class Lookup;
} // namespace Corbalt::Controls
namespace Corbalt::Platform {
class DataGrid;
}
namespace Corbalt::ScreenKit {
class KeyedStatusBar;
}

namespace Corbalt::Players {

// What the payment history screen takes from the program.
struct PaymentHistoryContext
{
    Platform::Connection connection;
    ScreenKit::PermissionCheck permissions; // none: every right
    // The access-denied message with its extra text; none: the standard message box.
    std::function<void(const QString &extraText)> showAccessDenied;
    std::function<void(int contextID)> showHelp;
    std::function<void()> showAbout; // modal
};

// "Payment History": the payments made to or by players and the adjustments of their debits and
// credits, for one player or all, within a range of payment dates. The comment of a payment can
// be corrected and a payment deleted ("Update Payments"); the grid filters, sorts, exports and
// prints as the wager search's does. The player screens open it for their player, modally.
class frmPaymentHistory final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHelpContext = 1840;
    static constexpr int kDesignWidth = 11400; // twips, the client area
    static constexpr int kDesignHeight = 7200;
    static constexpr int kCommentLength = 1000;
    // Positions of the query's columns, which the layout addresses.
    enum Column {
        colAlias = 0,
        colPaymentHistoryID = 1,
        colPlayerID = 2,
        colRecipient = 3,
        colPaymentAmt = 4,
        colPaymentDate = 5,
        colAddedBy = 6,
        colComment = 7,
        colPaymentType = 8,
    };
    // The command buttons, by their fixed index in the row of buttons.
    enum Button { btnSearch = 0, btnClear = 1, btnDelete = 3, btnPrint = 4, btnExit = 6 };

    explicit frmPaymentHistory(PaymentHistoryContext context, QWidget *parent = nullptr);
    ~frmPaymentHistory() override;

    void SetOnAbout(std::function<void()> about) { m_context.showAbout = std::move(about); }
    void SetExportFileDialog(ScreenKit::ExportFileDialog dialog) { m_exportDialog = std::move(dialog); }
    void SetPageSetup(ScreenKit::PageSetup pageSetup) { m_pageSetup = std::move(pageSetup); }

    // Connections, the least size, the status bar and an empty start (Clear).
    void Form_Load();
    // bEmpty: an empty grid with its captions. Otherwise the payments of the player in the box
    // (all players when the box is empty) within the payment dates; vFilter and vSort are set on
    // the new rows. "No payment history on file." when none is found.
    void LoadGrid(bool bEmpty, const QVariant &vFilter = QVariant(), const QVariant &vSort = QVariant());
    // The opening protocol of every caller: a player of 1 or more is put in the box and his
    // payments loaded; anything else opens the empty grid. Also run when a caller sets the
    // dynamic property "playerID".
    void OpenFor(qint32 playerID);
    void SetColumnWidths();

    void mnuSearch();
    void mnuClear();
    void mnuDelete();
    void cmdSave_Click();
    void mnuExcel();
    void mnuTabDelimitted();
    void mnuCommaDelimitted();
    void mnuHTML();
    void mnuPrint();
    void mnuAbout();
    void mnuHelp();
    void mnuExit();

    void grdSearch_RowColChange();
    void grdSearch_HeadClick(int ColIndex);
    void grdSearch_FilterChange();
    void ShowStatusPrompt(const QString &sPrompt);

    // ---- For tests and the gallery ----
    Controls::Lookup *luPlayer() const { return m_luPlayer; }
    Controls::DatePicker *dtpPaymentDate(int index) const { return m_dtpPaymentDate[index]; }
    Platform::DataGrid *grdSearch() const { return m_grdSearch; }
    QPlainTextEdit *txtComment() const { return m_txtComment; }
    QPushButton *cmdSave() const { return m_cmdSave; }
    QLabel *lblCashTotal() const { return m_lblCashTotal; }
    QPushButton *cmdButton(int index) const { return m_cmdButton.value(index); }
    QAction *MenuItem(const QString &name) const { return m_menuItems.value(name); }
    QString StatusText(const QString &key) const;
    CPlayer &oPlayer() { return *m_oPlayer; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildCriteria();
    QWidget *buildResults();
    void buildMenus(QMenuBar *bar);
    QAction *addMenuItem(QMenu *menu, const QString &name, const QString &caption, void (frmPaymentHistory::*handler)());
    QPushButton *addButton(int index, const QString &caption, const QString &tip, const QString &icon);
    bool hasRows() const;
    // The cash handed over in the rows the grid shows, each way.
    void ShowCashTotal();
    qint32 currentPaymentID() const;
    bool mayUpdatePayments();
    void exportGrid(ScreenKit::ExportKind kind);
    void AnchorControls();

    PaymentHistoryContext m_context;
    ScreenKit::ExportFileDialog m_exportDialog;
    ScreenKit::PageSetup m_pageSetup;
    std::unique_ptr<CPlayer> m_oPlayer;
    std::unique_ptr<CAnchor> m_oAnchor;
    qint32 m_lMinWidth = 0; // twips, at load
    qint32 m_lMinHeight = 0;

    // Widgets, owned by the window.
    QHash<QString, QAction *> m_menuItems;
    QGroupBox *m_fraCriteria = nullptr;
    Controls::Lookup *m_luPlayer = nullptr;
    Controls::DatePicker *m_dtpPaymentDate[2] = {};
    QHash<int, QPushButton *> m_cmdButton;
    Platform::DataGrid *m_grdSearch = nullptr;
    QLabel *m_lblComment = nullptr;
    QLabel *m_lblCashTotal = nullptr;
    QPlainTextEdit *m_txtComment = nullptr;
    QPushButton *m_cmdSave = nullptr;
    ScreenKit::KeyedStatusBar *m_stbStatus = nullptr;
};

} // namespace Corbalt::Players
