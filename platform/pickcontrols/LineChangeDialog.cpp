/*
 * Lets the user edit the eleven lines of a game in a form and hands them back as a new set.
 * Values, captions and edits are tied together by index alone, from the constructor's arrays to
 * Result, so a line added or moved must change in all of them at once.
 */
#include "platform/pickcontrols/LineChangeDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Corbalt::Platform {

LineChangeDialog::LineChangeDialog(const XBLinesPick::Lines &lines, bool tiesAllowed, QWidget *parent)
    : QDialog(parent)
{
    // Index 6 is the draw money line in both arrays; the loop below relies on that place.
    const QString values[] = {lines.awayLine,      lines.homeLine,      lines.vigLineAway, lines.vigLineHome,
                              lines.moneyLineAway, lines.moneyLineHome, lines.moneyLineTie, lines.overAmt,
                              lines.underAmt,      lines.vigOver,       lines.vigUnder};
    const char *const captions[] = {"Away spread:", "Home spread:", "Away spread vig:", "Home spread vig:",
                                    "Away money line:", "Home money line:", "Draw money line:", "Over:",
                                    "Under:", "Over vig:", "Under vig:"};
    auto *form = new QFormLayout;
    for (int i = 0; i < 11; ++i) {
        m_edits[i] = new QLineEdit(values[i], this);
        form->addRow(QLatin1String(captions[i]), m_edits[i]);
        // A disabled edit keeps its text, so Result still returns the draw line it was given.
        if (i == 6 && !tiesAllowed)
            m_edits[i]->setEnabled(false);
    }
    m_allPlayers = new QCheckBox(QStringLiteral("Change the lines for all players"), this);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_allPlayers);
    layout->addWidget(buttons);
}

XBLinesPick::Lines LineChangeDialog::Result() const
{
    const auto text = [this](int i) { return m_edits[i]->text().trimmed(); };
    // Fills Lines by position, in the same order as CurrentLines of the row.
    return {text(0), text(1), text(2), text(3), text(4), text(5), text(6), text(7), text(8), text(9), text(10)};
}

bool LineChangeDialog::AllPlayers() const
{
    return m_allPlayers->isChecked();
}

} // namespace Corbalt::Platform
