/*
 * Builds the tie-rule buttons and the vig check box on two given pages and keeps them in step with
 * columns of the manager's recordset. Loading picks one of two states: the stored rules when a row
 * with a nonzero ManagerID can be read, otherwise the defaults with the blue notice. A click runs
 * its handler, which turns the buttons into column values for storeRules; that compares, writes,
 * saves, and puts the old values back if the save fails. Until a load has found a row, clicks
 * store nothing, and the permission is asked for again at the time of the click.
 */
#include "app/custombets/TieOptions.h"

#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/ScopedGuards.h"
#include "business/accounts/CManager.h"
#include "business/datacore/WriteGuard.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "common/widgets/Twips.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Corbalt::CustomBets {

const QString TieOptions::kNotice = QStringLiteral("This change won't affect an existing wager result unless it's regenerated.");
// As the manager settings screen's command asks for it.
const QString TieOptions::kManagerSettingsRight = WriteGuard::kFullMaintenanceRight;

namespace {

const QString kParlayTiesLose = QStringLiteral("ParlayTiesLose");
const QString kTeaserTiesPush = QStringLiteral("TeaserTiesPush");
const QString kNoActionTeaser = QStringLiteral("NoActionTeaser");
const QString kIgnoreVigOnParlays = QStringLiteral("IgnoreVigOnParlays");
const QString kNotSetUp = QStringLiteral("To fully activate this section, the manager screen must be completed.");

// A manager column as a number; empty (Null) is 0.
int ruleOf(const Platform::Recordset &rows, const QString &column)
{
    return int(Conv::Val(Variant::Text(rows.Value(column))));
}

QLabel *notSetUpLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(kNotSetUp, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    return label;
}

// The parent must already have its layout, since the button is added to it here; the order of the
// calls is therefore the order on the page.
QRadioButton *option(const QString &name, const QString &caption, QButtonGroup &group, QWidget *parent)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    group.addButton(button);
    parent->layout()->addWidget(button);
    return button;
}

} // namespace

TieOptions::TieOptions(QWidget *parlayPage, QWidget *teaserPage, CManager &manager, QObject *parent)
    : QObject(parent)
    , m_manager(manager)
{
    const QString action = QStringLiteral("Action to take if a pick results in a tie");
    // Both pages must arrive with a QVBoxLayout in place: the cast gives null for another layout
    // or none, and the result is used without a test.
    auto *parlayLayout = qobject_cast<QVBoxLayout *>(parlayPage->layout());
    m_fraAction[0] = new QGroupBox(action, parlayPage);
    m_fraAction[0]->setObjectName(QStringLiteral("fraAction_0"));
    new QVBoxLayout(m_fraAction[0]);
    // A QButtonGroup is exclusive unless told otherwise, so checking one option clears the other.
    // That is why the handlers can read a rule from a single button.
    auto *parlayGroup = new QButtonGroup(m_fraAction[0]);
    m_optParlayTie[0] = option(QStringLiteral("optParlayTie_0"),
                               QStringLiteral("Reduce the parlay by 1 team (i.e. a 3 team parlay becomes a 2 team parlay)"),
                               *parlayGroup, m_fraAction[0]);
    m_optParlayTie[1] = option(QStringLiteral("optParlayTie_1"), QStringLiteral("The entire wager loses"), *parlayGroup,
                               m_fraAction[0]);
    m_fraParlayMisc = new QGroupBox(QStringLiteral("Miscellaneous"), parlayPage);
    m_fraParlayMisc->setObjectName(QStringLiteral("fraParlayMisc"));
    new QVBoxLayout(m_fraParlayMisc);
    m_chkIgnoreVigOnParlays =
        new QCheckBox(QStringLiteral("Ignore the vig when computing the payout for parlay wagers"), m_fraParlayMisc);
    m_chkIgnoreVigOnParlays->setObjectName(QStringLiteral("chkIgnoreVigOnParlays"));
    m_fraParlayMisc->layout()->addWidget(m_chkIgnoreVigOnParlays);
    m_lblTiesMsg[0] = notSetUpLabel(QStringLiteral("lblTiesMsg_0"), parlayPage);
    parlayLayout->addWidget(m_fraAction[0]);
    parlayLayout->addWidget(m_fraParlayMisc);
    parlayLayout->addWidget(m_lblTiesMsg[0]);

    auto *teaserLayout = qobject_cast<QVBoxLayout *>(teaserPage->layout());
    m_fraAction[1] = new QGroupBox(action, teaserPage);
    m_fraAction[1]->setObjectName(QStringLiteral("fraAction_1"));
    new QVBoxLayout(m_fraAction[1]);
    // The index stands for the rule, not for the place on the page: 0 reduces, 1 loses, 2 is no
    // action. showStoredRules and TeaserTieClick rely on these numbers, so reordering the buttons
    // must not renumber them.
    auto *teaserGroup = new QButtonGroup(m_fraAction[1]);
    // In the order shown: loses, reduce, no action.
    m_optTeaserTie[1] = option(QStringLiteral("optTeaserTie_1"), QStringLiteral("The entire wager loses"), *teaserGroup,
                               m_fraAction[1]);
    m_optTeaserTie[0] = option(QStringLiteral("optTeaserTie_0"),
                               QStringLiteral("Reduce the teaser by 1 team (i.e. a 3 team teaser becomes a 2 team teaser)"),
                               *teaserGroup, m_fraAction[1]);
    m_optTeaserTie[2] = option(QStringLiteral("optTeaserTie_2"),
                               QStringLiteral("No action if one or more picks push && all other picks win"), *teaserGroup,
                               m_fraAction[1]);
    m_lblTiesMsg[1] = notSetUpLabel(QStringLiteral("lblTiesMsg_1"), m_fraAction[1]);
    m_fraAction[1]->layout()->addWidget(m_lblTiesMsg[1]);
    teaserLayout->addWidget(m_fraAction[1]);

    // The design state: the defaults chosen, nothing else open.
    m_optParlayTie[0]->setChecked(true);
    // The checked default of the group stays enabled here, but a click on it stores nothing while
    // m_completed is false.
    m_optParlayTie[1]->setEnabled(false);
    m_chkIgnoreVigOnParlays->setEnabled(false);
    m_optTeaserTie[1]->setChecked(true);
    m_optTeaserTie[0]->setEnabled(false);
    m_optTeaserTie[2]->setEnabled(false);

    // clicked comes from the user, not from setChecked as toggled would, so showing the stored
    // rules does not come back to the handlers as a change.
    for (QRadioButton *button : m_optParlayTie)
        connect(button, &QRadioButton::clicked, this, &TieOptions::ParlayTieClick);
    for (QRadioButton *button : m_optTeaserTie)
        connect(button, &QRadioButton::clicked, this, &TieOptions::TeaserTieClick);
    connect(m_chkIgnoreVigOnParlays, &QCheckBox::clicked, this, &TieOptions::IgnoreVigClick);
}

bool TieOptions::mayChange() const
{
    // With no check set the answer is no, so SetPermissionCheck has to come before
    // LoadManagerOptions for the options to open.
    return m_permissions && m_permissions(kManagerSettingsRight);
}

void TieOptions::showStoredRules()
{
    ScreenKit::FlagGuard loading(m_bLoading, true);
    const Platform::Recordset &rows = m_manager.rstData();
    // Exactly 1 counts as on. A stored -1 or 2 shows as off, just like 0 or Null.
    m_chkIgnoreVigOnParlays->setChecked(ruleOf(rows, kIgnoreVigOnParlays) == 1);
    m_optParlayTie[ruleOf(rows, kParlayTiesLose) == 1 ? 1 : 0]->setChecked(true);
    // Both teaser columns on in stored data: the reduce rule wins.
    const int teaser = ruleOf(rows, kTeaserTiesPush) == 1 ? 0 : ruleOf(rows, kNoActionTeaser) == 1 ? 2 : 1;
    // Push 0 with no action 1 gives index 2; both at 0 gives index 1, the entire wager loses.
    m_optTeaserTie[size_t(teaser)]->setChecked(true);
}

void TieOptions::LoadManagerOptions()
{
    // Cleared first and set again as the last step of a good load, so an error on the way leaves
    // storeRules shut.
    m_completed = false;
    try {
        const Platform::Recordset &rows = m_manager.rstData();
        if (rows.IsOpen() && !rows.IsEOF() && !rows.IsBOF() && ruleOf(rows, QStringLiteral("ManagerID")) != 0) {
            showStoredRules();
            const bool open = mayChange();
            m_chkIgnoreVigOnParlays->setEnabled(open);
            for (QRadioButton *button : m_optParlayTie)
                button->setEnabled(open);
            for (QRadioButton *button : m_optTeaserTie)
                button->setEnabled(open);
            m_lblTiesMsg[0]->setVisible(false);
            m_lblTiesMsg[1]->setVisible(false);
            m_completed = true;
            return;
        }
    } catch (const CorbaltError &) {
        // A manager row that cannot be read is no manager row.
    }
    m_bLoading = false;
    m_lblTiesMsg[0]->setVisible(true);
    m_lblTiesMsg[1]->setVisible(true);
    // The defaults are set in full, because showStoredRules may have thrown halfway, with the vig
    // box already changed and the tie buttons not.
    m_optParlayTie[0]->setChecked(true);
    m_optParlayTie[1]->setEnabled(false);
    m_optTeaserTie[1]->setChecked(true);
    m_optTeaserTie[0]->setEnabled(false);
    m_optTeaserTie[2]->setEnabled(false);
    m_chkIgnoreVigOnParlays->setChecked(false);
    m_chkIgnoreVigOnParlays->setEnabled(false);
}

void TieOptions::storeRules(const QList<std::pair<QString, int>> &values)
{
    if (m_bLoading || !m_completed || !mayChange())
        return;
    Platform::Recordset &rows = m_manager.rstData();
    // The old values are kept as read, so a Null goes back as Null after a failed save and not as
    // the 0 that ruleOf makes of it.
    QList<QVariant> stored;
    bool changed = false;
    try {
        for (const auto &[column, value] : values) {
            stored << rows.Value(column);
            // Compared as numbers: choosing the reduce option while ParlayTiesLose is Null is 0
            // against 0, hence no save and no notice. A second click on the chosen option ends the
            // same way.
            changed = changed || ruleOf(rows, column) != value;
        }
    } catch (const CorbaltError &e) {
        Prompts().Show(e.Description(), MsgBox::Exclamation, e.Source());
        showStoredRules();
        return;
    }
    if (!changed)
        return;

    bool saved = false;
    try {
        for (const auto &[column, value] : values)
            rows.SetValue(column, value);
        // A refusal returns false and leaves its reasons in Errors(), while a failure throws. Both
        // leave saved false and so reach the restoring step below.
        saved = m_manager.Save();
        if (!saved)
            Prompts().Show(QStringLiteral("The following issues need to be corrected:") + ScreenKit::kCrLf +
                               ScreenKit::kCrLf + ScreenKit::CollectionToBulletList(m_manager.Errors()),
                           MsgBox::Exclamation, QStringLiteral("Problem Saving Manager"));
    } catch (const CorbaltError &e) {
        Prompts().Show(e.Description(), MsgBox::Exclamation, e.Source());
    }
    if (!saved) {
        // The screen shows the rule grading uses: the stored one.
        try {
            // stored was filled in the order of values, so the same index pairs a column with its
            // old value.
            for (int i = 0; i < values.size(); ++i)
                rows.SetValue(values[i].first, stored[i]);
        } catch (const CorbaltError &) {
        }
        showStoredRules();
        return;
    }
    Prompts().Show(kNotice, MsgBox::OKOnly | MsgBox::Information, QApplication::applicationName());
}

void TieOptions::ParlayTieClick()
{
    storeRules({{kParlayTiesLose, m_optParlayTie[1]->isChecked() ? 1 : 0}});
}

void TieOptions::TeaserTieClick()
{
    // Each branch writes both columns, so choosing one rule switches the other off and a click
    // never asks for both at 1. The entire wager loses has no column of its own: it is both at 0.
    if (m_optTeaserTie[2]->isChecked())
        storeRules({{kNoActionTeaser, 1}, {kTeaserTiesPush, 0}});
    else if (m_optTeaserTie[0]->isChecked())
        storeRules({{kTeaserTiesPush, 1}, {kNoActionTeaser, 0}});
    else
        storeRules({{kTeaserTiesPush, 0}, {kNoActionTeaser, 0}});
}

void TieOptions::IgnoreVigClick()
{
    storeRules({{kIgnoreVigOnParlays, m_chkIgnoreVigOnParlays->isChecked() ? 1 : 0}});
}

} // namespace Corbalt::CustomBets
