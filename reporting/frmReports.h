#pragma once

#include "business/reference/CReports.h"
#include "controls/winscroll/WinScroll.h"
#include "reporting/OptionLists.h"

#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QPushButton>
#include <QRect>
#include <QToolButton>
#include <QWidget>

#include <array>
#include <vector>
#include <functional>
#include <memory>

namespace Corbalt {
class CQZV;
namespace Reports {
class HostedReport;
class ReportPresenter;
class SaveFileDialog;
} // namespace Reports
}

namespace Corbalt::Reporting {

class rptParameter;

// The reporting program's one window: the product's reports, the chosen report's description,
// the output formats, the parameter panel and the Help and Exit buttons. The parameter panel
// keeps its places in twips, as the window's design gives them, and draws them in pixels.
class frmReports final : public QWidget
{
    Q_OBJECT

public:
    // The manual Help opens: a page of the program's own folder.
    static inline const QString kManualFile = QStringLiteral("Report Manager Manual.htm");
    // The output options by index, as the run reads them.
    enum Format { TextFile = 0, Excel = 1, Html = 2 };

    struct Context
    {
        std::shared_ptr<CQZV> qzv;       // the program's, connected, with its product loaded
        QString programFolder;           // where the manual lies
        std::function<void()> onUnload;  // lets the program-wide objects go
        // Opens a local file with the desktop; tests record it.
        std::function<void(const QString &file)> openDocument;
        // The product code and the book's code and name (sProductCode, sCorbaltCode,
        // sCorbaltName) and the product database's connection, open for the product "XQB".
        QString productCode;
        QString corbaltCode;
        QString corbaltName;
        Platform::Connection product;
        // The save dialog and the presenter of the reports' output; null: the program's.
        Reports::SaveFileDialog *dialog = nullptr;    // not owned
        Reports::ReportPresenter *presenter = nullptr; // not owned
    };

    explicit frmReports(Context context, QWidget *parent = nullptr);
    ~frmReports() override;

    // Reads the catalogue and fills the list; a failure is raised to the program's start-up.
    void Form_Load();
    void InitializeReportForm();
    // A report is chosen: a failure is shown (exclamation, its source as title) and ends the step.
    void lstReports_Click();
    // 2 Help, 7 Exit.
    void cmdButton_Click(int index);

    void ClearParameterPanel();
    void ShowLoadingParameters();
    void ShowNoParameters();
    void HideParameterMessages();
    void SetParameterScrollRange();
    void PositionRequiredNote(bool show);
    // Fills the panel for sReportID.
    void BuildParameterPanel();
    // Runs the chosen report with the panel's values into the file the user chooses.
    void cmdRunReport_Click();
    // True, after its message, when a required parameter of the chosen report has no value.
    bool ValidateReportParameters();
    // Whether the row's pair of data type (any case) and control kind reaches the report.
    static bool IsPassedParameter(const QString &dataType, const QString &control);
    // The rows made so far (row 1 first); the panel shows the first Count() of the report's.
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    rptParameter *Row(int index) const { return m_rows.at(static_cast<size_t>(index - 1)); }
    int RowTop(int index) const { return m_rowTops.at(static_cast<size_t>(index - 1)); }
    // The report control the last run of that report left on the window; null when none.
    Reports::HostedReport *HostedControl(const QString &name) const;
    bool IsRunning() const { return m_bRunning; }

    // "March 5, 2007": English month names whatever the desktop's language.
    static QString DateText(const QDate &date);

    const CReports &oReports() const { return *m_reports; }
    const QString &sReportID() const { return m_sReportID; }
    qint16 iVisibleRows() const { return m_iVisibleRows; }
    qint16 iRowHeight() const { return m_iRowHeight; }
    bool bParametersLoaded() const { return m_bParametersLoaded; }
    // The panel's places in twips, inside fraParameters (picInner: inside picOutter).
    QRect picOutterTwips() const { return m_picOutter; }
    QRect picInnerTwips() const { return m_picInner; }
    QRect messageTwips() const { return m_message; }
    int requiredNoteTop() const { return m_requiredTop; }

    QListWidget *lstReports() const { return m_lstReports; }
    QRadioButton *optFormat(int index) const { return m_optFormat[static_cast<size_t>(index)]; }
    QLabel *lblReportDesc() const { return m_lblReportDesc; }
    QLabel *lblDate() const { return m_lblDate; }
    QLabel *lblTitle() const { return m_lblTitle; }
    QLineEdit *lblLoadingParameters() const { return m_lblLoadingParameters; }
    QLineEdit *lblNoParameters() const { return m_lblNoParameters; }
    Controls::WinScroll *vsrScroll() const { return m_vsrScroll; }
    QLabel *lblScroll() const { return m_lblScroll; }
    QLabel *lblRequired(int index) const { return m_lblRequired[static_cast<size_t>(index)]; }
    QWidget *picOutter() const { return m_picOutter_w; }
    QWidget *picInner() const { return m_picInner_w; }
    QPushButton *cmdRunReport() const { return m_cmdRunReport; }
    QLabel *lblProcessing() const { return m_lblProcessing; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void placePanel();
    void showMessage(QLineEdit *box);
    void vsrScroll_Change();
    void vsrScroll_Scroll();
    void watchWheel(bool watch);
    rptParameter *makeRow();
    void placeRows();
    QString defaultValue(const QString &reportName, const QString &parameterName) const;
    // The error list of the run, or an empty text.
    QString runReport(const CReport &report, const QString &file, const QString &format);
    void setInputsEnabled(bool enabled);

    Context m_context;
    std::unique_ptr<CReports> m_reports;
    QString m_sReportID;
    qint16 m_iVisibleRows = 0;
    qint16 m_iRowHeight = 0;
    bool m_bParametersLoaded = false;
    bool m_watchingWheel = false;
    bool m_unloaded = false;
    bool m_bRunning = false;
    bool m_htmlAllowed = false;
    ParameterSources m_sources;
    std::vector<rptParameter *> m_rows; // owned by picInner
    std::vector<int> m_rowTops;         // twips, inside picInner

    // Twips, relative to fraParameters.
    QRect m_picOutter;
    QRect m_picInner; // relative to picOutter
    QRect m_scroll;
    QRect m_message;
    int m_requiredTop = 0;

    // Owned by the window through Qt's parents.
    QLabel *m_lblTitle = nullptr;
    QListWidget *m_lstReports = nullptr;
    QLabel *m_lblReportDesc = nullptr;
    std::array<QRadioButton *, 3> m_optFormat{};
    QPushButton *m_cmdRunReport = nullptr;
    QLabel *m_lblProcessing = nullptr;
    QGroupBox *m_fraParameters = nullptr;
    QLineEdit *m_lblParameterHeader = nullptr;
    QLineEdit *m_lblValueHeader = nullptr;
    QWidget *m_picOutter_w = nullptr;
    QWidget *m_picInner_w = nullptr;
    QWidget *m_scrollHost = nullptr;
    Controls::WinScroll *m_vsrScroll = nullptr;
    QLabel *m_lblScroll = nullptr;
    QLineEdit *m_lblNoParameters = nullptr;
    QLineEdit *m_lblLoadingParameters = nullptr;
    std::array<QLabel *, 3> m_lblRequired{};
    QToolButton *m_cmdHelp = nullptr;
    QToolButton *m_cmdExit = nullptr;
    QLabel *m_lblDate = nullptr;
};

} // namespace Corbalt::Reporting
