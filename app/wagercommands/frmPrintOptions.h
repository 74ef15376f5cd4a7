#pragma once

#include <QDialog>
#include <QList>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace Corbalt::WagerCommands {

// "Print Options": up to five print choices as option buttons. The caller sets the captions it
// wants from option 1 up (an empty caption is not offered), calls PositionControls, shows the
// window modally and reads Selected: the chosen option's number, 0 after Cancel, Esc or the
// close box.
class frmPrintOptions : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kOptions = 5;

    explicit frmPrintOptions(QWidget *parent = nullptr);

    qint16 Selected = 0;

    // Options 1 to 5; null for any other number.
    QRadioButton *optOption(int index) const;
    void SetOptionCaption(int index, const QString &caption);

    // Shows the options that have captions, all as wide as the widest caption needs (at least
    // 1980 twips), and sizes the frame and the window around them.
    void PositionControls();
    // The width (twips) PositionControls gave every option with a caption.
    int OptionWidth() const { return m_optionWidth; }

    void cmdOK_Click();

protected:
    void reject() override; // Cancel, Esc and the close box

private:
    QGroupBox *m_fraOptions;
    QList<QRadioButton *> m_optOption; // elements 1 to 5 at 0 to 4
    QPushButton *m_cmdOK;
    QPushButton *m_cmdCancel;
    int m_optionWidth = 1980;
};

} // namespace Corbalt::WagerCommands
