#pragma once

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

namespace Corbalt::Shell {

// Asks how many hours this computer's time lies ahead of or behind Eastern time and keeps the
// answer in the time-zone INI file. It cannot be left without an answer: OK, the close box and
// Esc all insist on one. It opens with nothing chosen, whatever the file holds.
class frmTimeZone final : public QDialog
{
    Q_OBJECT

public:
    // Writes the value into the file; false when it could not be written.
    using Writer = std::function<bool(const QString &hourDiff)>;

    explicit frmTimeZone(const QString &productName, QWidget *parent = nullptr);

    // The help text under the list, with the product's name.
    static QString HelpMessage(const QString &productName);

    // Tests count and fail the writes here; the default writes the INI file.
    void SetWriter(Writer writer) { m_writer = std::move(writer); }

    QComboBox *TimeZoneList() const { return m_cboTimeZoneDiff; }
    QLabel *Message() const { return m_lblMessage; }
    QPushButton *OKButton() const { return m_cmdOK; }

    void cmdButton_Click();

protected:
    void reject() override;

private:
    // Stores the chosen difference; false (and told) when nothing is chosen.
    bool SaveTimeZone();

    Writer m_writer;
    bool m_saved = false;
    QComboBox *m_cboTimeZoneDiff = nullptr;
    QLabel *m_lblMessage = nullptr;
    QPushButton *m_cmdOK = nullptr;
};

} // namespace Corbalt::Shell
