#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Corbalt {
class CManager;
}

namespace Corbalt::ScreenKit {
class Navigation;
}

namespace Corbalt::Shell {

class Application;

// The login asked for before the main menu. Multi-user mode: the password of the account's
// user (his ID shown, not editable). Single-user mode: the manager's alias and password. Both
// compare through the stored hashes, without regard to letter case and outer blanks. A good
// entry opens the main menu; Cancel or the close box sets the exit flag and ends the program.
class frmLogin : public QDialog
{
    Q_OBJECT

public:
    frmLogin(Application &application, ScreenKit::Navigation &navigation, QWidget *parent = nullptr);
    ~frmLogin() override;

    void cmdButton_Click(int index); // 0 OK, 1 Cancel

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override; // Esc

private:
    bool EntryValid();

    Application &m_app;
    ScreenKit::Navigation &m_navigation;
    std::unique_ptr<CManager> m_manager;
    QLabel *m_lblField0;
    QLineEdit *m_txtAlias;
    QLineEdit *m_txtPassword;
    bool m_closing = false;
};

} // namespace Corbalt::Shell
