#pragma once

#include "app/screenkit/PermissionCheck.h"

#include <QObject>
#include <QString>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QWidget;

namespace Corbalt {
class CManager;
}

namespace Corbalt::CustomBets {

// The book's parlay and teaser tie rules and the parlay vig rule, shown on the Parlay and
// Teasers tabs of the setup screen. They are the manager record's settings: with a manager row
// and the manager settings right, a change is saved at once; otherwise they show the stored
// rules (or the defaults), disabled.
class TieOptions final : public QObject
{
    Q_OBJECT

public:
    // The notice after a saved change.
    static const QString kNotice;
    // The right the manager settings need.
    static const QString kManagerSettingsRight;

    TieOptions(QWidget *parlayPage, QWidget *teaserPage, CManager &manager, QObject *parent = nullptr);

    void SetPermissionCheck(ScreenKit::PermissionCheck permissions) { m_permissions = std::move(permissions); }

    // Shows the manager row's rules (read by the screen before); decides the two states.
    void LoadManagerOptions();
    // Whether a manager row was found when the options were loaded.
    bool ManagerCompleted() const { return m_completed; }

    QRadioButton *optParlayTie(int index) const { return m_optParlayTie.at(size_t(index)); }
    QRadioButton *optTeaserTie(int index) const { return m_optTeaserTie.at(size_t(index)); }
    QCheckBox *chkIgnoreVigOnParlays() const { return m_chkIgnoreVigOnParlays; }
    QLabel *lblTiesMsg(int index) const { return m_lblTiesMsg.at(size_t(index)); }
    QGroupBox *fraAction(int index) const { return m_fraAction.at(size_t(index)); }
    QGroupBox *fraParlayMisc() const { return m_fraParlayMisc; }

private:
    void ParlayTieClick();
    void TeaserTieClick();
    void IgnoreVigClick();
    // Writes the columns and saves the manager row; a refused or failed save is shown and the
    // stored rules are shown again.
    void storeRules(const QList<std::pair<QString, int>> &values);
    // The stored rules into the options (the handlers do nothing meanwhile).
    void showStoredRules();
    bool mayChange() const;

    CManager &m_manager;
    ScreenKit::PermissionCheck m_permissions;
    bool m_bLoading = false;
    bool m_completed = false;
    std::array<QRadioButton *, 2> m_optParlayTie{};
    std::array<QRadioButton *, 3> m_optTeaserTie{};
    QCheckBox *m_chkIgnoreVigOnParlays = nullptr;
    std::array<QLabel *, 2> m_lblTiesMsg{};
    std::array<QGroupBox *, 2> m_fraAction{};
    QGroupBox *m_fraParlayMisc = nullptr;
};

} // namespace Corbalt::CustomBets
