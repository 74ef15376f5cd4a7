#pragma once

#include "dbtools/loader/CLoader.h"

#include <QWidget>

class QFrame;
class QGridLayout;
class QLabel;

namespace Corbalt::Loader {

// The loader's progress window: the product's name as its title, an etched line, the text of
// the current step and "Please Wait...". With "/LOGO" the picture "Logo.gif" beside the loader
// stands in for the product's icon and the texts are arranged beside it.
class frmLoadCorbalt : public QWidget, public StepView
{
public:
    // folder: the loader's own folder, where "Logo.gif" is looked for when bLogo is set.
    frmLoadCorbalt(const QString &productName, const QString &folder, bool bLogo, QWidget *parent = nullptr);

    void ShowStepMessage(const QString &message) override;
    void HideWindow() override;
    void ShowWindow() override;
    void CloseWindow() override;

    // Whether the special logo is shown (cleared when "Logo.gif" is not there).
    bool LogoShown() const { return m_logo; }
    QString Message() const;

private:
    void ArrangeProgressWindow(const QString &productName, const QString &folder);

    bool m_logo;
    QLabel *picLogo;        // owned by the window, as are the others
    QLabel *picSpecialLogo;
    QLabel *lblTitle;
    QFrame *Line1;
    QLabel *lblMessage;
    QLabel *lblWait;
};

} // namespace Corbalt::Loader
