/*
 * Runs the report window: a list of reports, a panel with one input row for each parameter of the
 * chosen report, and a button that writes the report to a file. Choosing a report stores its
 * identifier in m_sReportID and rebuilds the panel; running looks the report up again by that
 * identifier, checks the required rows and hands their values to a report control. Form_Load has
 * to come before the first choice, because it creates the catalogue. The panel's places are kept
 * in twips and reach the widgets through placePanel. While m_bRunning is set, a new choice, a
 * second run and closing are held off.
 */
#include "reporting/frmReports.h"

#include "app/screenkit/Icons.h"
#include "app/screenkit/ListWidgetBox.h"
#include "app/screenkit/ScopedGuards.h"
#include "app/screenkit/WindowSize.h"
#include "common/Clock.h"
#include "common/CorbaltError.h"
#include "common/PromptService.h"
#include "common/widgets/Twips.h"
#include "productinfo/CQZV.h"
#include "reporting/rptParameter.h"
#include "reports/host/OutputFile.h"
#include "reports/host/ReportHost.h"
#include "reports/presenter/DesktopReportPresenter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>

#include <optional>

#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace Corbalt::Reporting {

namespace {

// The window's client area in twips; the layout may ask for more at the program's font.
const QSize kClientTwips(10875, 6825);
// Serves both as the least size of the parameter frame and as the height in which showMessage
// centres its text.
const QSize kParametersFrameTwips(7240, 4890);
// Error number of a chosen report that the catalogue could not load.
constexpr std::uint32_t kReportNotLoaded = 91;

// Converts the position and the size separately, each with the horizontal or vertical scale of the
// given widget. Neighbouring rectangles are therefore rounded independently of each other.
QRect toPixels(const QRect &twips, const QWidget *widget)
{
    return {Widgets::TwipsToPixelsX(twips.left(), widget), Widgets::TwipsToPixelsY(twips.top(), widget),
            Widgets::TwipsToPixelsX(twips.width(), widget), Widgets::TwipsToPixelsY(twips.height(), widget)};
}

// A text box used as a label: read-only, framed, out of the Tab order.
QLineEdit *textLabel(const QString &name, const QString &text, QWidget *parent, bool bold)
{
    auto *box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    if (bold) {
        QFont font = box->font();
        font.setBold(true);
        box->setFont(font);
    }
    return box;
}

QFrame *etchedLine(QWidget *parent, const QString &name)
{
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

frmReports::frmReports(Context context, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
{
    setObjectName(QStringLiteral("frmReports"));
    // ReportingProgram owns the window through a unique_ptr, so Qt must not delete it on closing
    // as well.
    setAttribute(Qt::WA_DeleteOnClose, false);
    if (!m_context.openDocument)
        m_context.openDocument = [](const QString &) {};
    // The sources have to be complete before buildWindow, because makeRow hands them to the first
    // row there. Without a maker object an unconnected Connection takes its place.
    m_sources = {m_context.productCode, m_context.product,
                 m_context.qzv ? m_context.qzv->ActiveConnection() : Platform::Connection()};
    buildWindow();
    ScreenKit::SizeFromLayout(*this, kClientTwips);
}

frmReports::~frmReports() = default;

// Creates the widgets, their connections and the Tab order. The grid lays out the large parts,
// while the contents of the parameter frame are placed by hand, since the panel scrolls and
// changes its height with each report.
void frmReports::buildWindow()
{
    auto *grid = new QGridLayout(this);

    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(ScreenKit::Icon(QStringLiteral("reports")).pixmap(48, 48));
    m_lblTitle = new QLabel(QStringLiteral(" Reports"), this);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPointSizeF(font().pointSizeF() * 1.6);
    titleFont.setBold(true);
    m_lblTitle->setFont(titleFont);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(image);
    titleRow->addWidget(m_lblTitle, 1);
    grid->addLayout(titleRow, 0, 0, 1, 2);
    grid->addWidget(etchedLine(this, QStringLiteral("Line1_0")), 1, 0, 1, 2);

    // The reports and the output format.
    auto *fraReports = new QGroupBox(QStringLiteral("Reports"), this);
    fraReports->setObjectName(QStringLiteral("fraReports"));
    auto *reportsBox = new QVBoxLayout(fraReports);
    m_lstReports = new QListWidget(fraReports);
    m_lstReports->setObjectName(QStringLiteral("lstReports"));
    m_lstReports->setMinimumSize(Widgets::TwipsToPixelsX(3075, this), Widgets::TwipsToPixelsY(1815, this));
    m_lblReportDesc = new QLabel(QStringLiteral("Report Description"), fraReports);
    m_lblReportDesc->setObjectName(QStringLiteral("lblReportDesc"));
    m_lblReportDesc->setWordWrap(true);
    m_lblReportDesc->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for three lines, so that a longer description never moves the window's parts.
    m_lblReportDesc->setMinimumHeight(3 * fontMetrics().lineSpacing());
    reportsBox->addWidget(m_lstReports, 1);
    reportsBox->addWidget(m_lblReportDesc);

    auto *fraOutput = new QGroupBox(QStringLiteral("Output Format"), this);
    fraOutput->setObjectName(QStringLiteral("fraOutput"));
    auto *outputBox = new QVBoxLayout(fraOutput);
    const char *captions[] = {"Text File", "Excel", "HTML"};
    // The order of the loop is the order on the window, while the enum value picks the caption,
    // the object name and the array slot. Changing the enum values means changing the captions
    // array with them.
    for (int index : {Excel, TextFile, Html}) {
        auto *option = new QRadioButton(QString::fromLatin1(captions[index]), fraOutput);
        option->setObjectName(QStringLiteral("optFormat_%1").arg(index));
        m_optFormat[static_cast<size_t>(index)] = option;
        outputBox->addWidget(option);
    }
    m_cmdRunReport = new QPushButton(QStringLiteral("&Run Report"), fraOutput);
    m_cmdRunReport->setObjectName(QStringLiteral("cmdRunReport"));
    connect(m_cmdRunReport, &QPushButton::clicked, this, &frmReports::cmdRunReport_Click);
    outputBox->addWidget(m_cmdRunReport, 0, Qt::AlignLeft);
    m_lblProcessing = new QLabel(QStringLiteral("Generating Report. Please Wait..."), fraOutput);
    m_lblProcessing->setObjectName(QStringLiteral("lblProcessing"));
    m_lblProcessing->setAlignment(Qt::AlignCenter);
    m_lblProcessing->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    m_lblProcessing->hide();
    outputBox->addWidget(m_lblProcessing);
    outputBox->addStretch(1);

    auto *left = new QVBoxLayout;
    left->addWidget(fraReports, 1);
    left->addWidget(fraOutput);
    grid->addLayout(left, 2, 0);

    // The parameter panel: places in twips inside the frame.
    m_fraParameters = new QGroupBox(QStringLiteral("Parameters"), this);
    m_fraParameters->setObjectName(QStringLiteral("fraParameters"));
    m_lblParameterHeader = textLabel(QStringLiteral("lblParameterHeader"), QStringLiteral("Parameter"), m_fraParameters, false);
    m_lblValueHeader = textLabel(QStringLiteral("lblValueHeader"), QStringLiteral("Value"), m_fraParameters, false);
    m_lblParameterHeader->setGeometry(toPixels(QRect(120, 300, 1890, 300), this));
    m_lblValueHeader->setGeometry(toPixels(QRect(1980, 300, 4940, 300), this));
    // The outer widget is a fixed opening and the inner one, its child, carries the rows.
    // Scrolling moves the inner widget up, and Qt clips whatever lies outside the outer one.
    m_picOutter_w = new QWidget(m_fraParameters);
    m_picOutter_w->setObjectName(QStringLiteral("picOutter"));
    m_picInner_w = new QWidget(m_picOutter_w);
    m_picInner_w->setObjectName(QStringLiteral("picInner"));
    // The panel can take the focus itself, which is needed when the first row has no usable input
    // and after the scroll bar has moved.
    m_picInner_w->setFocusPolicy(Qt::StrongFocus);
    // Row 1 is part of the design; the others are made as reports need them.
    makeRow();
    m_scrollHost = new QWidget(m_fraParameters);
    m_scrollHost->setObjectName(QStringLiteral("vsrScrollHost"));
    m_vsrScroll = new Controls::WinScroll(m_scrollHost, Controls::esbcVertical);
    m_vsrScroll->setObjectName(QStringLiteral("vsrScroll"));
    // The bar never keeps the focus: it belongs to the panel it moves.
    m_vsrScroll->setFocusPolicy(Qt::NoFocus);
    m_vsrScroll->scrollBar()->setFocusPolicy(Qt::NoFocus);
    m_scrollHost->hide();
    connect(m_vsrScroll, &Controls::WinScroll::Change, this, &frmReports::vsrScroll_Change);
    connect(m_vsrScroll, &Controls::WinScroll::Scroll, this, &frmReports::vsrScroll_Scroll);
    m_lblScroll = new QLabel(QStringLiteral("Scroll down for more parameters"), m_fraParameters);
    m_lblScroll->setObjectName(QStringLiteral("lblScroll"));
    m_lblScroll->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblScroll->hide();
    m_lblNoParameters = textLabel(QStringLiteral("lblNoParameters"), QStringLiteral("No Parameters Available"), m_fraParameters, true);
    m_lblLoadingParameters = textLabel(QStringLiteral("lblLoadingParameters"), QStringLiteral("Loading Parameters..."), m_fraParameters, true);
    for (QLineEdit *box : {m_lblNoParameters, m_lblLoadingParameters}) {
        box->setAlignment(Qt::AlignCenter);
        box->hide();
    }
    const char *note[] = {"Parameters in", "bold", "are required."};
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(QString::fromLatin1(note[i]), m_fraParameters);
        label->setObjectName(QStringLiteral("lblRequired_%1").arg(i));
        if (i == 1) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
        }
        label->adjustSize();
        label->hide();
        m_lblRequired[static_cast<size_t>(i)] = label;
    }
    m_fraParameters->setMinimumSize(Widgets::TwipsToPixelsX(kParametersFrameTwips.width(), this),
                                    Widgets::TwipsToPixelsY(kParametersFrameTwips.height(), this));
    grid->addWidget(m_fraParameters, 2, 1, Qt::AlignTop);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(2, 1);

    grid->addWidget(etchedLine(this, QStringLiteral("Line1_2")), 3, 0, 1, 2);
    auto *bottom = new QHBoxLayout;
    m_cmdHelp = new QToolButton(this);
    m_cmdHelp->setObjectName(QStringLiteral("cmdButton_2"));
    m_cmdHelp->setIcon(ScreenKit::Icon(QStringLiteral("help")));
    m_cmdHelp->setToolTip(QStringLiteral("Help"));
    m_cmdHelp->setAutoRaise(true);
    connect(m_cmdHelp, &QToolButton::clicked, this, [this] { cmdButton_Click(2); });
    m_lblDate = new QLabel(this);
    m_lblDate->setObjectName(QStringLiteral("lblDate"));
    m_cmdExit = new QToolButton(this);
    m_cmdExit->setObjectName(QStringLiteral("cmdButton_7"));
    m_cmdExit->setIcon(ScreenKit::Icon(QStringLiteral("exit")));
    m_cmdExit->setIconSize(QSize(24, 24));
    m_cmdExit->setText(QStringLiteral("Exit"));
    m_cmdExit->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_cmdExit->setAutoRaise(true);
    connect(m_cmdExit, &QToolButton::clicked, this, [this] { cmdButton_Click(7); });
    auto *dateColumn = new QVBoxLayout;
    dateColumn->addWidget(m_cmdHelp, 0, Qt::AlignLeft);
    dateColumn->addWidget(m_lblDate);
    bottom->addLayout(dateColumn);
    bottom->addStretch(1);
    bottom->addWidget(m_cmdExit, 0, Qt::AlignBottom);
    grid->addLayout(bottom, 4, 0, 1, 2);

    // Clearing the selection raises this signal too. The test for a current item keeps
    // setCurrentRow(-1) in Form_Load from being taken as a choice.
    connect(m_lstReports, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_lstReports->currentItem())
            lstReports_Click();
    });
    // A clerk walks the list, the formats, the panel, then Help and Exit.
    setTabOrder(m_lstReports, m_optFormat[Excel]);
    setTabOrder(m_optFormat[Excel], m_optFormat[TextFile]);
    setTabOrder(m_optFormat[TextFile], m_optFormat[Html]);
    setTabOrder(m_optFormat[Html], m_cmdRunReport);
    setTabOrder(m_cmdRunReport, m_picInner_w);
    setTabOrder(m_picInner_w, m_cmdHelp);
    setTabOrder(m_cmdHelp, m_cmdExit);
    m_lstReports->setFocus();
}

// Prepares the window for use: creates the catalogue, fills the report list from it and sets the
// formats. Each list entry carries the report's identifier as user data, which lstReports_Click
// uses to find the report again.
void frmReports::Form_Load()
{
    m_reports = std::make_unique<CReports>(CReports::ReportingProgramOptions());
    m_reports->SetoQZV(m_context.qzv);
    InitializeReportForm();
    ScreenKit::ListWidgetBox box(*m_lstReports);
    m_reports->GetReports(QString(), true, &box);
    // No report is chosen at the start, so cmdRunReport_Click asks for one until the user picks
    // it.
    m_lstReports->setCurrentRow(-1);
    // The workbook is written by the program itself: the format is always there.
    m_optFormat[Excel]->setEnabled(true);
    m_optFormat[Excel]->setChecked(true);
    // HTML stays off until lstReports_Click meets a report that allows it.
    m_optFormat[Html]->setEnabled(false);
}

// Sets the captions and the panel's starting geometry. Without a product the caption is just "
// Reports".
void frmReports::InitializeReportForm()
{
    const CProduct *product = m_context.qzv ? m_context.qzv->Product() : nullptr;
    const QString caption = (product ? product->Name() : QString()) + QStringLiteral(" Reports");
    setWindowTitle(caption);
    m_lblTitle->setText(caption);
    m_lblDate->setText(DateText(Clock::Now().date()));
    m_lblReportDesc->setText(QString());

    m_picInner = QRect(0, 0, 6800, 0);
    m_picOutter = QRect(120, 600, 6800, 3915);
    m_picInner.setHeight(m_picOutter.height());
    // The bar starts at 6800 + 115 = 6915 and ends at 7150, inside the frame's 7240. Its bottom,
    // 300 + 4215 = 4515, is level with the bottom of the panel, 600 + 3915.
    m_scroll = QRect(m_picOutter.width() + 115, 300, 235, 4215);
    placePanel();
}

QString frmReports::DateText(const QDate &date)
{
    // The locale is fixed, so the month name is English whatever the system's regional settings
    // are.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, QStringLiteral("MMMM d, yyyy"));
}

void frmReports::lstReports_Click()
{
    // The panel stays as the running report read it.
    if (m_bRunning)
        return;
    try {
        QListWidgetItem *chosen = m_lstReports->currentItem();
        if (!chosen)
            return;
        const QString name = chosen->text();
        // The answer is kept in a member because setInputsEnabled needs it after a run, to decide
        // whether the HTML button may come back.
        m_htmlAllowed = name == QStringLiteral("Pick Sheet") || name == QStringLiteral("Balance Summary");
        if (m_htmlAllowed) {
            m_optFormat[Html]->setEnabled(true);
        } else {
            // A disabled radio button can stay checked, and cmdRunReport_Click reads only the
            // checks. The choice therefore has to move to the text file before HTML is switched
            // off.
            if (m_optFormat[Html]->isChecked())
                m_optFormat[TextFile]->setChecked(true);
            m_optFormat[Html]->setEnabled(false);
        }
        // The catalogue is searched by the identifier as text, so 42 becomes "42". It is stored
        // before the lookup, and BuildParameterPanel and the run use the same member.
        m_sReportID = QString::number(chosen->data(Qt::UserRole).toInt()).trimmed();
        const CReport *report = m_reports ? m_reports->Item(m_sReportID) : nullptr;
        if (!report)
            throw CorbaltError(kReportNotLoaded, QStringLiteral("Reports"),
                               QStringLiteral("The report \"%1\" could not be read from the report catalogue.").arg(name));
        m_lblReportDesc->setText(report->Description());
        // The old panel is hidden and the loading message shown before the build, so the rows are
        // not seen while they are refilled for the new report.
        ClearParameterPanel();
        watchWheel(false);
        watchWheel(true);
        BuildParameterPanel();
    } catch (const CorbaltError &e) {
        Prompts().Show(e.Description(), MsgBox::Exclamation, e.Source());
    }
}

void frmReports::cmdButton_Click(int index)
{
    try {
        // A tool button does not take the focus on a click. Moving it to the list makes an input
        // that is still being edited see its focus leave before the manual opens or the window
        // closes.
        m_lstReports->setFocus();
        if (index == 2) {
            // A page of the installation, never a name that came from outside.
            m_context.openDocument(QDir(m_context.programFolder).filePath(kManualFile));
        } else if (index == 7) {
            // Closing goes through closeEvent, which refuses while a report runs.
            close();
        }
    } catch (const CorbaltError &e) {
        Prompts().Show(e.Description(), MsgBox::Exclamation, e.Source());
    }
}

// ---- The parameter panel ------------------------------------------------------------------------

void frmReports::placePanel()
{
    // Carries the twip rectangles over to the widgets. Code that changes m_picOutter, m_picInner
    // or m_scroll has to call this afterwards, or the window keeps the old places.
    m_picOutter_w->setGeometry(toPixels(m_picOutter, this));
    m_picInner_w->setGeometry(toPixels(m_picInner, this));
    m_scrollHost->setGeometry(toPixels(m_scroll, this));
    // The design's place, right-aligned, grown to the text at the program's font.
    const QRect scrollNote = toPixels(QRect(4560, 4560, 2595, 195), this);
    const QSize needed = m_lblScroll->sizeHint();
    const int width = std::max(scrollNote.width(), needed.width());
    // QRect::right() is the last pixel inside the rectangle, hence the + 1. The right edge stays
    // where it is and a wider text grows to the left.
    m_lblScroll->setGeometry(scrollNote.right() + 1 - width, scrollNote.top(), width,
                             std::max(scrollNote.height(), needed.height()));
}

void frmReports::ClearParameterPanel()
{
    m_picInner_w->hide();
    // The product has to fit a qint16: with nine visible rows a row may be at most 3640 twips
    // high, as 9 * 3640 = 32760 and the limit is 32767.
    m_picOutter.setHeight(static_cast<qint16>(m_iVisibleRows * m_iRowHeight));
    m_scrollHost->hide();
    m_lblScroll->hide();
    ShowLoadingParameters();
    // Rows of the report shown before are let go of by the panel's build.
    m_bParametersLoaded = false;
    placePanel();
    update();
}

// Shows one of the two panel messages, hiding both first so that they never appear together. The
// height is measured in pixels and turned back into twips, because the rectangle is kept in twips
// like the others. A box 300 twips high starts at 4890 / 2 - 150 = 2295. It is raised because it
// shares its place with the panel.
void frmReports::showMessage(QLineEdit *box)
{
    HideParameterMessages();
    box->show();
    const int height = static_cast<int>(std::lround(Widgets::PixelsToTwipsY(box->sizeHint().height(), this)));
    const int frameHeight = kParametersFrameTwips.height();
    m_message = QRect(m_picOutter.left() + 30, frameHeight / 2 - height / 2, m_picOutter.width() - 100, height);
    box->setGeometry(toPixels(m_message, this));
    box->raise();
    update();
}

void frmReports::ShowLoadingParameters()
{
    showMessage(m_lblLoadingParameters);
}

void frmReports::ShowNoParameters()
{
    showMessage(m_lblNoParameters);
}

void frmReports::HideParameterMessages()
{
    m_lblNoParameters->hide();
    m_lblLoadingParameters->hide();
    update();
}

// Puts the bar and the panel back to the top for a new report and gives both panel rectangles the
// height of the visible rows. The maximum is not set here: BuildParameterPanel knows it only after
// adding up the rows.
void frmReports::SetParameterScrollRange()
{
    m_vsrScroll->SetMin(0);
    m_vsrScroll->SetValue(1);
    m_vsrScroll->SetLargeChange(m_iRowHeight);
    m_vsrScroll->SetSmallChange(m_iRowHeight);
    m_picInner.setHeight(static_cast<qint16>(m_iVisibleRows * m_iRowHeight));
    m_picOutter.setHeight(m_picInner.height());
    // This comes after the bar's value has been set: if that raised Change, the handler moved the
    // panel to -1, and this line puts it back to 0.
    m_picInner.moveTop(0);
    placePanel();
}

// Shows or hides the three-piece note below the panel. Its top comes from the bottom of
// m_picOutter, so the panel's final height has to be set before the call.
void frmReports::PositionRequiredNote(bool show)
{
    m_requiredTop = m_picOutter.top() + m_picOutter.height() + 60;
    const int lefts[] = {120, 1140, 1560};
    int left = lefts[0];
    for (int i = 0; i < 3; ++i) {
        QLabel *label = m_lblRequired[static_cast<size_t>(i)];
        label->setVisible(show);
        if (!show)
            continue;
        // The design's lefts, pushed right where the program's font draws a piece wider.
        left = std::max(left, lefts[i]);
        const QRect twips(left, m_requiredTop, 0, 0);
        label->move(toPixels(twips, this).topLeft());
        // The next piece starts 45 twips after this one, or at its design place if that is further
        // right. A first piece 900 wide ends at 1065 with the gap, so the second stays at 1140;
        // one 1200 wide pushes it to 1365.
        left += static_cast<int>(std::lround(Widgets::PixelsToTwipsX(label->sizeHint().width(), this))) + 45;
    }
}

// Adds a hidden row at the end. The inner panel owns it as its Qt parent, and m_rows only refers
// to it. Rows are reused from report to report and not removed, so their number is that of the
// largest report shown so far. m_rows and m_rowTops have to grow together, since they share their
// index.
rptParameter *frmReports::makeRow()
{
    auto *row = new rptParameter(m_sources, m_picInner_w);
    row->setObjectName(QStringLiteral("rptParameter_%1").arg(m_rows.size() + 1));
    // Row 1 is made in buildWindow, before InitializeReportForm sets the panel's size; the fixed
    // width covers that case.
    row->SetWidthTwips(m_picOutter.width() > 0 ? m_picOutter.width() : 6800);
    row->hide();
    m_rows.push_back(row);
    m_rowTops.push_back(0);
    return row;
}

// The tops are relative to the inner panel. Scrolling moves that panel as a whole, so the rows are
// placed only once per build.
void frmReports::placeRows()
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i]->move(0, Widgets::TwipsToPixelsY(m_rowTops[i], this));
}

// Gives the starting value for a few parameters of two reports, matched by exact name, and an
// empty text for the rest. A date range is written as start and end joined by a comma. For "Pick
// Sheet" it runs from today to six days later, seven days with both ends counted.
QString frmReports::defaultValue(const QString &reportName, const QString &parameterName) const
{
    const QDate today = Clock::Now().date();
    const auto text = [](const QDate &date) { return date.toString(QStringLiteral("M/d/yyyy")); };
    if (reportName == QLatin1String("Exposure Report")) {
        if (parameterName == QLatin1String("Game Date Range"))
            return text(today) + QLatin1Char(',') + text(today);
    } else if (reportName == QLatin1String("Pick Sheet")) {
        if (parameterName == QLatin1String("Game Date Range"))
            return text(today) + QLatin1Char(',') + text(today.addDays(6));
        if (parameterName == QLatin1String("Display Vig") && m_context.corbaltCode == QLatin1String("KT"))
            return QStringLiteral("No");
    }
    return {};
}

// Fills one row for each parameter of the report in m_sReportID, then sizes the panel, the scroll
// bar and the note from the total height. ClearParameterPanel has to run first: it hides the panel
// and the bar, which the branch for no parameters relies on.
void frmReports::BuildParameterPanel()
{
    ScreenKit::BusyCursor busy;
    // Row 1 always exists, since buildWindow makes it, and it supplies the two row heights for the
    // whole panel.
    rptParameter *first = m_rows.front();
    m_iVisibleRows = 9;
    m_iRowHeight = static_cast<qint16>(first->StandardHeight());
    SetParameterScrollRange();
    const CReport *report = m_reports ? m_reports->Item(m_sReportID) : nullptr;
    const qint32 count = report ? report->Parameters().Count() : 0;
    // The rows may still belong to the former report, so they are hidden before the message
    // appears. The inner panel stays hidden and m_bParametersLoaded stays false.
    if (count == 0) {
        for (rptParameter *row : m_rows)
            row->hide();
        ShowNoParameters();
        PositionRequiredNote(false);
        return;
    }
    if (!m_bParametersLoaded)
        ShowLoadingParameters();
    const CParameters &parameters = report->Parameters();
    const QListWidgetItem *chosen = m_lstReports->currentItem();
    const QString reportName = chosen ? chosen->text() : report->Name();
    qint32 multiValueRows = 0;
    qint32 standardRows = 0;
    bool required = false;
    // Parameters and rows count from 1 here, while m_rows and m_rowTops count from 0: parameter i
    // uses index i - 1.
    for (qint32 i = 1; i <= count; ++i) {
        const CParameter *parameter = parameters.Item(static_cast<qsizetype>(i));
        if (static_cast<size_t>(i) > m_rows.size())
            makeRow();
        rptParameter *row = Row(i);
        if (i > 1) {
            const CParameter *above = parameters.Item(static_cast<qsizetype>(i - 1));
            const bool multi = above && above->Control() == QLatin1String("MultiValue");
            // A row starts where the one above ends, and a MultiValue row is taller. With heights
            // of 400 and 1700, say, a standard, a MultiValue and another standard row start at 0,
            // 400 and 2100. Row 1 keeps the 0 that makeRow gave it.
            m_rowTops[static_cast<size_t>(i - 1)] =
                RowTop(i - 1) + (multi ? first->MultiValueHeight() : first->StandardHeight());
            row->raise();
        }
        // A row whose list cannot be read keeps what it has; the build goes on with the next step.
        try {
            row->SetReportID(m_sReportID.toInt());
            row->SetParameterID(parameter->ParameterID());
            row->SetParameterName(parameter->Name());
            row->SetRequired(parameter->Required());
            row->SetSourceSQL(parameter->SourceSQL());
            row->SetControl(parameter->Control());
            row->SetPrompt(parameter->Prompt());
            row->SetDescription(parameter->Description());
            row->SetDataType(parameter->DataType());
        } catch (const CorbaltError &e) {
            // One bad parameter goes to the log instead of to the user, so the other rows can
            // still be built.
            qWarning().noquote() << "Parameter" << parameter->Name() << "could not be set up:" << e.Description();
        }
        row->SetValue(defaultValue(reportName, row->ParameterName()));
        if (m_sources.IsXQB())
            row->SetActiveConnection(m_sources.product);
        if (parameter->Control() == QLatin1String("MultiValue"))
            ++multiValueRows;
        else
            ++standardRows;
        required = required || row->Required();
        row->show();
    }
    // Rows left from a report with more parameters are not this report's.
    for (size_t i = static_cast<size_t>(count); i < m_rows.size(); ++i)
        m_rows[i]->hide();
    placeRows();

    // With heights of 400 and 1700, six standard rows and one MultiValue row need 4100 twips. Nine
    // visible rows give 3600, so the bar appears with a maximum of 500, exactly the part that does
    // not fit.
    m_picInner.setHeight(multiValueRows * first->MultiValueHeight() + standardRows * first->StandardHeight());
    if (m_picInner.height() > m_picOutter.height()) {
        m_scroll.moveTop(300); // lblValueHeader's top
        // The bar begins 300 twips above the panel, beside the column headers, so it needs 300
        // more to end at the same bottom.
        m_scroll.setHeight(m_picOutter.height() + 300);
        m_vsrScroll->SetMax(m_picInner.height() - m_picOutter.height());
        m_scrollHost->show();
        m_lblScroll->show();
    } else {
        m_scrollHost->hide();
        m_lblScroll->hide();
        // When everything fits, the opening shrinks to the rows, and the required note moves up to
        // just below the last one.
        m_picOutter.setHeight(m_picInner.height());
    }
    placePanel();
    PositionRequiredNote(required);
    m_picInner_w->show();
    m_lblLoadingParameters->hide();
    // The cursor is released before the focus moves, so the panel is ready for typing with the
    // normal cursor.
    busy.release();
    update();
    m_bParametersLoaded = true;
    // The clerk types into the first parameter.
    if (QWidget *input = Row(1)->Input(); input && input->isEnabled())
        input->setFocus();
    else
        m_picInner_w->setFocus();
}

// ---- Running a report -----------------------------------------------------------------------------

bool frmReports::IsPassedParameter(const QString &dataType, const QString &control)
{
    // Decides from type and control whether a row's value goes to the report control. The type is
    // compared in upper case, the control exactly: "long" with "LookUp" passes, "String" with
    // "LookUp" does not. Parameters of other types are not handed over.
    const QString type = dataType.toUpper();
    if (type == QLatin1String("LONG"))
        return control == QLatin1String("LookUp") || control == QLatin1String("ComboBox")
            || control == QLatin1String("MultiValue");
    if (type == QLatin1String("STRING"))
        return control == QLatin1String("MultiValue") || control == QLatin1String("ComboBox");
    if (type == QLatin1String("DATE"))
        return control == QLatin1String("DateRange");
    return false;
}

// Returns true when a required value is missing, which tells the caller to stop. It reports the
// first missing one only, so the user fills the gaps one message at a time. Without a report the
// count is 0 and the answer is false.
bool frmReports::ValidateReportParameters()
{
    const CReport *report = m_reports ? m_reports->Item(m_sReportID) : nullptr;
    const int count = report ? std::min<int>(report->Parameters().Count(), RowCount()) : 0;
    for (int i = 1; i <= count; ++i) {
        const rptParameter *row = Row(i);
        if (!row->Required())
            continue;
        const QString value = row->Value();
        // A date range joins its two dates with a comma, so two empty boxes give "," rather than
        // an empty text. One filled date is enough to count as present.
        const bool missing = row->Control() == QLatin1String("DateRange") ? value == QLatin1String(",")
                                                                          : value.trimmed().isEmpty();
        if (missing) {
            Prompts().Show(row->ParameterName() + QStringLiteral(" parameter is required."), MsgBox::Exclamation,
                           QStringLiteral("Parameter Required"));
            return true;
        }
    }
    return false;
}

Reports::HostedReport *frmReports::HostedControl(const QString &name) const
{
    // Looks among the window's own children only, so a control nested deeper is not found; the
    // result is null when no child has the name.
    return findChild<Reports::HostedReport *>(name, Qt::FindDirectChildrenOnly);
}

// Locks the window during a run and opens it afterwards. Disabling the inner panel disables the
// rows inside it too. HTML comes back only if the chosen report allows it.
void frmReports::setInputsEnabled(bool enabled)
{
    for (QWidget *widget : std::initializer_list<QWidget *>{m_lstReports, m_cmdRunReport, m_picInner_w, m_cmdExit})
        widget->setEnabled(enabled);
    for (QRadioButton *option : m_optFormat)
        option->setEnabled(enabled && (option != m_optFormat[Html] || m_htmlAllowed));
}

// Runs the chosen report from the checks to the file. The early returns all come before the inputs
// are disabled, so they have nothing to undo. A CorbaltError is caught here and ends in the same
// clean-up as a finished run.
void frmReports::cmdRunReport_Click()
{
    // A click that arrives while a report runs (its events are let through) starts nothing.
    if (m_bRunning)
        return;
    if (!m_lstReports->currentItem()) {
        Prompts().Show(QStringLiteral("Please select a report."), MsgBox::Exclamation, QStringLiteral("No Report Selected"));
        return;
    }
    // The flag covers the file dialog and the messages as well, since they let other events of the
    // window through.
    ScreenKit::FlagGuard running(m_bRunning);
    // Optional, because the busy cursor has to start after the file dialog and end before an error
    // message, which is not the span of any one block.
    std::optional<ScreenKit::BusyCursor> busy;
    try {
        // The report is looked up again rather than kept as a pointer from the time it was chosen.
        const CReport *report = m_reports ? m_reports->Item(m_sReportID) : nullptr;
        if (!report)
            throw CorbaltError(kReportNotLoaded, QStringLiteral("Reports"),
                               QStringLiteral("The report \"%1\" is no longer in the report catalogue.")
                                   .arg(m_lstReports->currentItem()->text()));
        if (report->Parameters().Count() == 0)
            return;
        if (ValidateReportParameters())
            return;

        // HTML is the starting assumption and stays when neither of the other two buttons is
        // checked. The kind, the format name and the extension have to change together.
        QString kind = QStringLiteral("html");
        QString format = QStringLiteral("HTML");
        QString extension = QStringLiteral(".html");
        if (m_optFormat[Excel]->isChecked()) {
            kind = QStringLiteral("xls");
            format = QStringLiteral("EXCEL");
            extension = QStringLiteral(".xlsx");
        } else if (m_optFormat[TextFile]->isChecked()) {
            kind = QStringLiteral("txt");
            format = QStringLiteral("TEXT");
            extension = QStringLiteral(".txt");
        }
        Reports::OutputFileOptions options;
        options.dialog = m_context.dialog;
        const QString file = Reports::ChooseOutputFile(this, report->Name() + extension, kind, options);
        // Without a file name the run ends quietly, before anything on the window has changed.
        if (file.isEmpty())
            return;

        busy.emplace();
        m_lblProcessing->show();
        setInputsEnabled(false);
        // The run blocks the event loop, so the message and the greyed inputs have to be painted
        // now. Clicks that were waiting are delivered here too, and m_bRunning turns them away.
        QCoreApplication::processEvents();
        const QString errors = runReport(*report, file, format);
        if (!errors.isEmpty()) {
            // The busy cursor and the "Please Wait" text go before the message box, which waits
            // for the user and would otherwise stand beside them.
            busy.reset();
            m_lblProcessing->hide();
            Prompts().Show(errors, MsgBox::Exclamation, QStringLiteral("Error Processing Report"));
        }
    } catch (const CorbaltError &e) {
        busy.reset();
        m_lblProcessing->hide();
        // The number is shown as a signed 32-bit value: 91 stays 91, while 0x80000001 appears as
        // -2147483647.
        Prompts().Show(e.Description(), MsgBox::Critical,
                       QStringLiteral("Error Processing Report - ") + QString::number(static_cast<qint32>(e.Number())));
    }
    // Reached after success, after reported errors and after a caught CorbaltError alike, so the
    // window is usable again in each case.
    m_lblProcessing->hide();
    setInputsEnabled(true);
}

// Creates the report control, gives it the parameters, format, names, file and connection, and
// runs it. RunReport comes last because it works with what was set before. The return value is the
// text of the errors the control collected; a failure along the way is thrown to
// cmdRunReport_Click instead.
QString frmReports::runReport(const CReport &report, const QString &file, const QString &format)
{
    // Made by the compiled-in registry only: an identifier it does not know is this run's error.
    Reports::ReportControl &control = Reports::AddReportControl(*this, report.ObjectName()).Control();
    // Without a presenter in the context, the control keeps the one it has.
    if (m_context.presenter)
        control.SetPresenter(m_context.presenter);
    const int count = report.Parameters().Count();
    for (int i = 1; i <= count && i <= RowCount(); ++i) {
        // A value goes in under the parameter's place in the report, counted from 0, and skipped
        // parameters leave a gap. If only the first and third are passed, they arrive as 0 and 2,
        // so the numbers must not be closed up.
        const rptParameter *row = Row(i);
        if (IsPassedParameter(row->DataType(), row->Control()))
            control.SetParameter(static_cast<short>(i - 1), row->Value());
    }
    control.SetOutputFormat(format);
    control.SetReportName(report.Name());
    control.SetFileName(file);
    control.SetCorbaltName(m_context.corbaltName);
    control.SetCorbaltCode(m_context.corbaltCode);
    if (!m_context.product.IsOpen())
        throw CorbaltError(Platform::kDatabaseFailure, QStringLiteral("Reports"),
                           QStringLiteral("The product database is not open."));
    control.SetActiveConnection(m_context.product);
    control.RunReport(2);
    // Empty when the run left no message, or only blank ones.
    return control.ErrorListCount() > 0 ? Reports::ErrorListMessage(control) : QString();
}

void frmReports::vsrScroll_Change()
{
    // The bar's value is the distance scrolled in twips: at 500 the panel's top lies at -500, and
    // the first 500 twips are cut off above the opening.
    m_picInner.moveTop(-m_vsrScroll->Value());
    placePanel();
    // The focus goes back to the panel, since the bar is not meant to hold it.
    m_picInner_w->setFocus();
    update();
}

// Moves the panel like vsrScroll_Change, but leaves the focus where it is.
void frmReports::vsrScroll_Scroll()
{
    m_picInner.moveTop(-m_vsrScroll->Value());
    placePanel();
    update();
}

void frmReports::watchWheel(bool watch)
{
    // Repeated calls with the same state do nothing, so m_watchingWheel always matches whether the
    // filter is installed on the two panel widgets.
    if (watch == m_watchingWheel)
        return;
    for (QWidget *watched : {m_picOutter_w, m_picInner_w}) {
        if (watch)
            watched->installEventFilter(this);
        else
            watched->removeEventFilter(this);
    }
    m_watchingWheel = watch;
}

// Turns the mouse wheel over the panel into steps of the scroll bar. Without a bar, or with no
// vertical movement, the event goes on as usual; a wheel event that is used stops here.
bool frmReports::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && (watched == m_picOutter_w || watched == m_picInner_w)) {
        // Asks whether the bar would be visible inside this window, which does not depend on the
        // window itself being on the screen.
        if (!m_scrollHost->isVisibleTo(this))
            return false;
        const int amount = static_cast<QWheelEvent *>(event)->angleDelta().y();
        if (amount == 0)
            return false;
        // Toward the user (negative) moves the panel one row down; the bar keeps its range.
        const int step = m_vsrScroll->SmallChange();
        // With a range of 0 to 500 and a step of 400, two turns down give 400 and then 500, not
        // 800. Only the bar is set here; moving the panel is left to its signals.
        m_vsrScroll->SetValue(std::clamp(m_vsrScroll->Value() + (amount < 0 ? step : -step), m_vsrScroll->Min(),
                                         m_vsrScroll->Max()));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmReports::closeEvent(QCloseEvent *event)
{
    // Not under a running report: the window waits for its end.
    if (m_bRunning) {
        // The red cross or a system request can still arrive although the Exit button is disabled
        // during a run, so the flag is checked here too.
        event->ignore();
        return;
    }
    watchWheel(false);
    if (!m_unloaded) {
        // Set before the callback, so that a close from within it, or a second close later, does
        // not unload again. The callback is where the program lets its connections go, which may
        // happen only once per window.
        m_unloaded = true;
        if (m_context.onUnload)
            m_context.onUnload();
    }
    event->accept();
}

} // namespace Corbalt::Reporting
