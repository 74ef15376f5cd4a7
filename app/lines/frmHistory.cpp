/*
 * Builds a modal history window and fills it on request. The constructor creates the title, grid
 * and Close button, then Form_Load sets the starting and smallest sizes. GetHistory reads the
 * records into the grid through an adapter, composes the title from the first row and sets the
 * window's width. Positions are worked out in Form_Resize, which GetHistory and resizeEvent both
 * call. SeasonID and AllowTies are read inside GetHistory, so they must be set before it.
 */
#include "app/lines/frmHistory.h"

#include "app/screenkit/Icons.h"
#include "app/wagercommands/LineHistoryDataGrid.h"
#include "business/games/CLinesOdds.h"
#include "common/widgets/Twips.h"
#include "platform/grid/DataGrid.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableView>

#include <algorithm>

namespace Corbalt::Lines {

namespace {
constexpr int kTitleTop = 120; // twips
constexpr int kTitleHeight = 420;
constexpr int kGridTop = 660;
constexpr int kGridLeft = 60;
} // namespace

frmHistory::frmHistory(Platform::Connection connection, QWidget *parent)
    : QDialog(parent),
      m_connection(std::move(connection))
{
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(QStringLiteral("History"));
    setWindowIcon(ScreenKit::Icon(QStringLiteral("lines")));
    setModal(true);

    m_lblTitle = new QLabel(this);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_lblTitle->setFrameShape(QFrame::Panel);
    m_lblTitle->setFrameShadow(QFrame::Sunken);
    m_lblTitle->setAlignment(Qt::AlignCenter);
    QFont bold = m_lblTitle->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    m_lblTitle->setFont(bold);

    m_grdSearch = new Platform::DataGrid(this);
    m_grdSearch->setObjectName(QStringLiteral("grdSearch"));
    m_grdSearch->SetEditable(false);

    m_cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    m_cmdClose->setObjectName(QStringLiteral("cmdClose"));
    m_cmdClose->setDefault(true);
    connect(m_cmdClose, &QPushButton::clicked, this, &frmHistory::cmdClose_Click);
    setTabOrder(m_grdSearch->view(), m_cmdClose);

    // Runs last because it measures the Close button's size hint, so the button must exist by
    // then.
    Form_Load();
}

frmHistory::~frmHistory() = default;

void frmHistory::Form_Load()
{
    // The design size is the smallest; the Close button is as tall as the font asks.
    const int buttonHeight = std::max(Widgets::TwipsToPixelsY(375, this), m_cmdClose->sizeHint().height());
    m_cmdClose->resize(std::max(Widgets::TwipsToPixelsX(1215, this), m_cmdClose->sizeHint().width()), buttonHeight);
    m_minWidth = kDesignWidth;
    m_minHeight = kDesignHeight;
    setMinimumSize(Widgets::TwipsToPixelsX(m_minWidth, this), Widgets::TwipsToPixelsY(m_minHeight, this));
    // Starts at the smallest size; GetHistory may widen the window later but keeps this height.
    resize(minimumSize());
}

QString frmHistory::Title() const
{
    return m_lblTitle->text();
}

void frmHistory::GetHistory(qint32 lHistoryID, int WhatHistory)
{
    CLinesOdds lines;
    lines.SetActiveConnection(m_connection);
    // The adapter writes into m_grdSearch and also maps captions to columns. The firstRow lambda
    // below holds a reference to it, so it has to live until the title is built.
    WagerCommands::LineHistoryDataGrid grid(*m_grdSearch);
    lines.GetHistory(SeasonID, lHistoryID, &grid, AllowTies);
    m_grdSearch->SetFilterBarVisible(false);
    // The program's font is larger than the widths were made for: captions and stamps keep to
    // their two lines and one line.
    for (int c = 0; c < m_grdSearch->ColumnCount(); ++c) {
        // Hidden columns are skipped and keep their widths.
        if (m_grdSearch->ColumnVisible(c))
            m_grdSearch->FitColumnToContents(c);
    }
    // The newest version names the game or the proposition.
    const auto firstRow = [this, &grid](const char *caption) {
        const int column = grid.ColumnOf(QLatin1String(caption));
        // An unknown caption or an empty grid gives an empty string, so a game without rows gets a
        // title holding little more than the "@".
        if (column < 0 || m_grdSearch->RowCount() == 0)
            return QString();
        return m_grdSearch->model()->index(0, column).data(Qt::DisplayRole).toString().trimmed();
    };
    const QFontMetrics metrics(font());
    QString title;
    double widen = 1.0;
    if (WhatHistory == kGame) {
        title = QStringLiteral("  ") + firstRow("Away Team") + QStringLiteral(" @ ") + firstRow("Home Team")
            + QStringLiteral("  ");
        widen = 1.2;
        m_minWidth = kGameWidth;
    } else if (WhatHistory == kProposition) {
        title = QStringLiteral("  ") + firstRow("Entity") + QStringLiteral("  ");
        widen = 1.4;
        m_minWidth = kPropositionWidth;
    } else {
        // Any other kind keeps the present title and smallest width; only the positions are
        // refreshed.
        Form_Resize();
        return;
    }
    m_lblTitle->setText(title);
    // Never narrower than the title's own (bold, larger) font needs.
    const int own = m_lblTitle->fontMetrics().horizontalAdvance(title) + 2 * m_lblTitle->frameWidth()
        + Widgets::TwipsToPixelsX(240, this);
    const int titleWidth = std::max(int(metrics.horizontalAdvance(title) * widen), own);
    // This stores the wanted width: Form_Resize reads it back from the label, caps it to the
    // window and centres it.
    m_lblTitle->resize(titleWidth, m_lblTitle->height());
    setMinimumWidth(Widgets::TwipsToPixelsX(m_minWidth, this));
    // As wide as the columns ask, within the screen; never below the smallest width.
    int wide = m_grdSearch->FittingWidth() + Widgets::TwipsToPixelsX(130, this);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        wide = std::min(wide, screen->availableGeometry().width() - 40);
    // The smallest width wins over the screen's limit. With 1280 pixels available the columns may
    // ask for up to 1240, yet a larger m_minWidth is still honoured.
    resize(std::max(Widgets::TwipsToPixelsX(m_minWidth, this), wide), height());
    // Called directly because a resize to the same size sends no resize event, and a window not
    // yet shown gets its event later.
    Form_Resize();
}

void frmHistory::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmHistory::Form_Resize()
{
    if (isMinimized())
        return;
    // The smallest size holds through setMinimumSize; the grid fills the rest above Close.
    const int w = width();
    const int h = height();
    const int titleWidth = std::min(std::max(m_lblTitle->width(), 1), w - 2 * Widgets::TwipsToPixelsX(kGridLeft, this));
    m_lblTitle->setGeometry((w - titleWidth) / 2, Widgets::TwipsToPixelsY(kTitleTop, this), titleWidth,
                            std::max(Widgets::TwipsToPixelsY(kTitleHeight, this), m_lblTitle->sizeHint().height()));
    // The grid starts at its design position or 6 pixels below the title, whichever is lower, so a
    // tall title font can't overlap it.
    const int gridTop = std::max(Widgets::TwipsToPixelsY(kGridTop, this), m_lblTitle->geometry().bottom() + 6);
    // The window's 1100 twips below the grid less its caption bar: the gap, Close and a margin.
    const int gridHeight = std::max(h - gridTop - m_cmdClose->height() - Widgets::TwipsToPixelsY(90 + 150, this), 20);
    // Of the 130 twips taken off the width, 60 lie left of the grid and 70 right of it.
    m_grdSearch->setGeometry(Widgets::TwipsToPixelsX(kGridLeft, this), gridTop, w - Widgets::TwipsToPixelsX(130, this),
                             gridHeight);
    m_cmdClose->move(w / 2 - m_cmdClose->width() / 2, gridTop + gridHeight + Widgets::TwipsToPixelsY(90, this));
}

void frmHistory::cmdClose_Click()
{
    accept();
}

} // namespace Corbalt::Lines
