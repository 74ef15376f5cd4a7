#pragma once

#include "dbtools/loader/ReferenceLoad.h"

#include <QDialog>

#include <array>
#include <functional>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPixmap;
class QPushButton;
class QRadioButton;

namespace Corbalt::Loader {

// The loader's existing-data dialog: what to do with a sport or season the book already has and
// edits itself. Overwrite (confirmed in a Yes/No box), rename (for a season: update) or leave,
// the last chosen when it opens. Cancel, Escape and the close box leave. The dialog changes no
// data: the caller reads OptionSelected and sRename after it closes.
class frmOptions final : public QDialog
{
public:
    explicit frmOptions(QWidget *parent = nullptr);

    // Before showing: the texts with the item's name put in, the logo of the progress window.
    void Apply(const OptionsQuestion &question);
    void SetLogo(const QPixmap &logo);

    short OptionSelected = 2;
    QString sRename;

    // The controls, for the tests and the gallery.
    QRadioButton *Option(int index) const { return optAction[static_cast<std::size_t>(index)]; }
    QLineEdit *RenameBox() const { return txtRename; }
    QPushButton *OkButton() const { return cmdOK; }
    QPushButton *CancelButton() const { return cmdCancel; }
    QLabel *Message() const { return lblMessage; }

    void cmdOK_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void optAction_Click(int index);

    QString sName;
    std::function<QString()> overwriteMessage = [] { return QString(); }; // made when the confirmation is shown
    bool bRenamingAllowed = true;
    QLabel *picLogo;
    QLabel *lblMessage;
    QGroupBox *fraAction;
    std::array<QRadioButton *, 3> optAction{};
    QLineEdit *txtRename;
    QFrame *Line1;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
};

// The load's windows as the program shows them: frmOptions, and the message window for issues.
class QtLoadDialogs final : public LoadDialogs
{
public:
    explicit QtLoadDialogs(QWidget *progressWindow);
    OptionsAnswer AskOptions(const OptionsQuestion &question) override;
    void ShowIssues(const QString &caption, const QString &text) override;

private:
    QWidget *m_progressWindow; // not owned
};

} // namespace Corbalt::Loader
