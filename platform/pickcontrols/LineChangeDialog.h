#pragma once

#include "platform/pickcontrols/XBLinesPick.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace Corbalt::Platform {

// The lines of one row changed by hand, for this wager or for every player.
class LineChangeDialog final : public QDialog
{
    Q_OBJECT

public:
    LineChangeDialog(const XBLinesPick::Lines &lines, bool tiesAllowed, QWidget *parent = nullptr);

    XBLinesPick::Lines Result() const;
    bool AllPlayers() const;

private:
    QLineEdit *m_edits[11];
    QCheckBox *m_allPlayers;
};

} // namespace Corbalt::Platform
