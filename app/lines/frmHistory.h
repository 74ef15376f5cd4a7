#pragma once

#include "platform/recordset/Connection.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace Corbalt::Platform {
class DataGrid;
}

namespace Corbalt::Lines {

// "History": every saved version of one game's line or one proposition's odds, newest first, in
// a read-only grid under a title naming the game or the proposition. The caller sets SeasonID
// (and AllowTies for a game), calls GetHistory and shows the window only when the grid has rows.
class frmHistory final : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDesignWidth = 8000; // twips
    static constexpr int kDesignHeight = 4800;
    static constexpr int kGameWidth = 12360;
    static constexpr int kPropositionWidth = 5760;
    enum What { kGame = 1, kProposition = 2 };

    explicit frmHistory(Platform::Connection connection, QWidget *parent = nullptr);
    ~frmHistory() override;

    qint32 SeasonID = 0;
    bool AllowTies = false;

    // Reads the history of the line (WhatHistory 1 a game, 2 a proposition) into the grid and
    // shapes the window for it. A failure to read raises; the grid then holds no rows.
    void GetHistory(qint32 lHistoryID, int WhatHistory);

    Platform::DataGrid &grdSearch() const { return *m_grdSearch; }
    QString Title() const;
    // The smallest size, in twips.
    int MinWidthTwips() const { return m_minWidth; }
    int MinHeightTwips() const { return m_minHeight; }

    void cmdClose_Click();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Form_Load();
    void Form_Resize();

    Platform::Connection m_connection; // not owned: the program's one connection
    QLabel *m_lblTitle;
    Platform::DataGrid *m_grdSearch;
    QPushButton *m_cmdClose;
    int m_minWidth = kDesignWidth;
    int m_minHeight = kDesignHeight;
};

} // namespace Corbalt::Lines
