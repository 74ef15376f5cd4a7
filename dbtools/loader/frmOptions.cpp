/*
 * Asks the user what to do with an item that the book already has, and shows the list of issues
 * found. QtLoadDialogs makes a new frmOptions for each question, has Apply replace the placeholder
 * texts, runs it modally and reads OptionSelected and sRename once it has ended. Inside the dialog
 * the radio buttons only prepare the new-name box; the answer is settled in cmdOK_Click, or set to
 * leave by reject and closeEvent. Apply has to run before the dialog is shown, since the
 * constructor's texts still contain "{type}".
 */
#include "dbtools/loader/frmOptions.h"

#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/WindowSize.h"
#include "app/screenkit/frmMessage.h"
#include "common/PromptService.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace Corbalt::Loader {

using ScreenKit::kCrLf;

namespace {
// The client area as designed, in twips; the compact one without the new-name box.
const QSize kOptionsTwips(4665, 4110);
const QSize kCompactOptionsTwips(4665, 3840);
} // namespace

frmOptions::frmOptions(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , picLogo(new QLabel(this))
    , lblMessage(new QLabel(QStringLiteral("You currently have {type} in your sports book. Please indicate how you would "
                                           "like to proceed by selecting one of the options below:"),
                            this))
    , fraAction(new QGroupBox(QStringLiteral("Action To Take"), this))
    , txtRename(new QLineEdit(fraAction))
    , Line1(new QFrame(this))
    , cmdOK(new QPushButton(QStringLiteral("&OK"), this))
    , cmdCancel(new QPushButton(QStringLiteral("&Cancel"), this))
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("{type} Exists In Your Corbalt"));
    setModal(true);
    picLogo->setObjectName(QStringLiteral("picLogo"));
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    fraAction->setObjectName(QStringLiteral("fraAction"));
    txtRename->setObjectName(QStringLiteral("txtRename"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    const std::array<QString, 3> captions = {
        QStringLiteral("Overwrite the existing {type} in my sports book."),
        QStringLiteral("Rename the {type} that already exists in my sports book before loading the new data."),
        QStringLiteral("Leave {type} as is and don't load the new data.")};
    for (std::size_t i = 0; i < optAction.size(); ++i) {
        optAction[i] = new QRadioButton(captions[i], fraAction);
        optAction[i]->setObjectName(QStringLiteral("optAction%1").arg(i));
        // clicked comes from the user's action and not from setChecked, so checking the last
        // option below does not run optAction_Click. The new-name box therefore has to be disabled
        // by hand to match that starting choice.
        connect(optAction[i], &QRadioButton::clicked, this, [this, i] { optAction_Click(static_cast<int>(i)); });
    }

    picLogo->setFixedSize(600 / 15, 540 / 15);
    picLogo->setAlignment(Qt::AlignCenter);
    lblMessage->setWordWrap(true);
    lblMessage->setMinimumWidth(3735 / 15);
    // The suggested name fits this limit exactly: up to 24 characters of the old name and the 6 of
    // " (old)".
    txtRename->setMaxLength(30);
    txtRename->setEnabled(false);
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    for (QPushButton *button : {cmdOK, cmdCancel})
        button->setMinimumWidth(975 / 15);

    auto *frame = new QVBoxLayout(fraAction);
    frame->addWidget(optAction[0]);
    frame->addWidget(optAction[1]);
    auto *rename = new QHBoxLayout;
    rename->setContentsMargins(275 / 15 + 4, 0, 0, 0);
    rename->addWidget(txtRename);
    rename->addStretch(1);
    txtRename->setMinimumWidth(2955 / 15);
    frame->addLayout(rename);
    frame->addWidget(optAction[2]);

    auto *grid = new QGridLayout(this);
    grid->addWidget(picLogo, 0, 0, Qt::AlignTop);
    grid->addWidget(lblMessage, 0, 1);
    grid->addWidget(fraAction, 1, 0, 1, 2);
    grid->addWidget(Line1, 2, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    // Leaving the data alone is the starting choice, so pressing OK straight away overwrites
    // nothing.
    optAction[2]->setChecked(true);
    setTabOrder(optAction[0], optAction[1]);
    setTabOrder(optAction[1], optAction[2]);
    setTabOrder(optAction[2], txtRename);
    setTabOrder(txtRename, cmdCancel);
    setTabOrder(cmdCancel, cmdOK);

    connect(cmdOK, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOptions::reject);
    ScreenKit::SizeFromLayout(*this, kOptionsTwips);
}

void frmOptions::Apply(const OptionsQuestion &question)
{
    sName = question.sName;
    // The lambda holds its own copy of the question, so it stays valid after the caller's has
    // gone. The text is made when OK is pressed and not here, so any counts in it are taken at
    // that moment.
    overwriteMessage = [question] { return question.OverwriteMessage(); };
    bRenamingAllowed = question.bRenamingAllowed;
    setWindowTitle(question.caption);
    lblMessage->setText(question.message);
    for (std::size_t i = 0; i < optAction.size(); ++i)
        optAction[i]->setText(question.options[i]);
    // The compact layout has no new-name box at all.
    txtRename->setVisible(bRenamingAllowed);
    // The box's visibility is set before this, so that the layout is measured with or without it.
    ScreenKit::SizeFromLayout(*this, bRenamingAllowed ? kOptionsTwips : kCompactOptionsTwips);
    if (const QScreen *screen = QApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    optAction[2]->setFocus();
}

void frmOptions::SetLogo(const QPixmap &logo) { picLogo->setPixmap(logo); }

void frmOptions::optAction_Click(int index)
{
    if (index == 1) {
        // "2030 NFL" gives "2030 NFL (old)", while a name of 30 characters loses its last 6.
        // Clicking the option again puts the suggestion back over whatever was typed. The box is
        // filled even when the compact layout hides it, so option 1 still passes the empty-name
        // check in cmdOK_Click.
        txtRename->setText(sName.left(24) + QStringLiteral(" (old)"));
        txtRename->setEnabled(true);
    } else {
        txtRename->clear();
        txtRename->setEnabled(false);
    }
}

void frmOptions::cmdOK_Click()
{
    if (optAction[1]->isChecked()) {
        const QString name = txtRename->text().trimmed();
        // The name was trimmed first, so one of spaces only is refused as well. The dialog stays
        // open with the box focused.
        if (name.isEmpty()) {
            Prompts().Show(QStringLiteral("Please indicate how to rename ") + sName +
                               QStringLiteral(" that's currently in your sports book."),
                           MsgBox::Exclamation | MsgBox::OKOnly, QStringLiteral("How To Rename"));
            txtRename->setFocus();
            return;
        }
        sRename = name;
        OptionSelected = 1;
    } else if (optAction[0]->isChecked()) {
        // Any reply but Yes returns to the open dialog with OptionSelected untouched, so another
        // option can still be picked. Each further press of OK builds the message afresh.
        if (Prompts().Show(overwriteMessage() + kCrLf + kCrLf + QStringLiteral("Do you want to proceed?"),
                           MsgBox::Exclamation | MsgBox::YesNo, QStringLiteral("Overwrite Data")) != MsgBox::Yes)
            return;
        OptionSelected = 0;
    } else {
        OptionSelected = 2;
    }
    accept();
}

void frmOptions::reject()
{
    // Cancel, Escape and any other close: never an overwrite.
    OptionSelected = 2;
    QDialog::reject();
}

void frmOptions::closeEvent(QCloseEvent *event)
{
    // Set before the base class handles the event, so the answer is leave whether or not that
    // handling goes on to call reject.
    OptionSelected = 2;
    QDialog::closeEvent(event);
}

QtLoadDialogs::QtLoadDialogs(QWidget *progressWindow)
    : m_progressWindow(progressWindow)
{
}

OptionsAnswer QtLoadDialogs::AskOptions(const OptionsQuestion &question)
{
    frmOptions dialog;
    dialog.Apply(question);
    // The progress window may be null or have no such label, and the dialog then keeps an empty
    // logo. The label is found even while hidden, so the product's icon appears here also when the
    // progress window shows the special logo.
    if (const auto *logo = m_progressWindow ? m_progressWindow->findChild<QLabel *>(QStringLiteral("picLogo")) : nullptr)
        dialog.SetLogo(logo->pixmap());
    dialog.exec();
    dialog.hide();
    // Lets the windows underneath repaint before the caller carries on with its work.
    QApplication::processEvents();
    // sRename is filled only on the rename path of cmdOK_Click, so it has meaning only with answer
    // 1.
    return {dialog.OptionSelected, dialog.sRename};
}

void QtLoadDialogs::ShowIssues(const QString &caption, const QString &text)
{
    ScreenKit::frmMessage message;
    message.SetText(text);
    message.SetCaption(caption);
    message.SetMessageStyle(48);
    message.SetFormWidth(8800);
    message.ShowMessage();
}

} // namespace Corbalt::Loader
