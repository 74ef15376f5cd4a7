#pragma once

#include "controls/datepicker/DatePicker.h"
#include "controls/lookup/Lookup.h"
#include "reporting/OptionLists.h"
#include "reporting/RptDateRange.h"
#include "reporting/RptMultiValue.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace Corbalt::Reporting {

// One row of the parameter panel: the parameter's name on the left and one input on the right,
// chosen by the catalogue's control kind ("TextBox", "ComboBox", "DatePicker", "LookUp",
// "MultiValue" or "DateRange", compared exactly). For the product XQB the row fills its own lists
// for a fixed set of parameter names. Sizes are in twips; the panel places the row.
class rptParameter final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kNameColumnTwips = 1860;
    static constexpr int kStandardHeight = 435;
    static constexpr int kMultiValueHeight = 1755;
    static constexpr int kDesignWidthTwips = 6825;
    static constexpr int kDesignHeightTwips = 465;
    // The years the "YEAR" list starts at and goes back to.
    static constexpr int kFirstYear = 2005;
    static inline const QString kPlayerResultList =
        QStringLiteral("Alias,FirstName AS [First Name],LastName As [Last Name]");

    explicit rptParameter(ParameterSources sources, QWidget *parent = nullptr);

    Platform::Connection ActiveConnection() const { return m_connection; }
    void SetActiveConnection(const Platform::Connection &connection) { m_connection = connection; }
    QString ParameterName() const { return m_parameterName; }
    void SetParameterName(const QString &sParameterName);
    QString Control() const { return m_control; }
    // Resets the row, shows the kind's input and fills the built-in list of the name. A failure
    // of a list reader ends the assignment there and is raised.
    void SetControl(const QString &sControl);
    QString SourceSQL() const { return m_sourceSQL; }
    void SetSourceSQL(const QString &sSourceSQL) { m_sourceSQL = sSourceSQL; }
    // Read from the input each time; see the kinds in the source.
    QString Value() const;
    void SetValue(const QString &sValue);
    QString Prompt() const { return m_prompt; }
    void SetPrompt(const QString &sPrompt);
    QString Description() const { return m_description; }
    void SetDescription(const QString &sDescription) { m_description = sDescription; }
    QString DataType() const { return m_dataType; }
    void SetDataType(const QString &sDataType);
    qint32 ReportID() const { return m_reportID; }
    void SetReportID(qint32 lReportID) { m_reportID = lReportID; }
    qint32 ParameterID() const { return m_parameterID; }
    void SetParameterID(qint32 lParameterID) { m_parameterID = lParameterID; }
    bool Required() const { return m_required; }
    void SetRequired(bool required);
    int StandardHeight() const { return m_standardHeight; }
    int MultiValueHeight() const { return m_multiValueHeight; }
    quint32 BackColor() const { return m_backColor; }
    void SetBackColor(quint32 color) { m_backColor = color; }
    void Validate() {}

    // The row's size in twips. A width below the name column is set back to it.
    void SetWidthTwips(int twips);
    int WidthTwips() const { return m_widthTwips; }
    int HeightTwips() const { return m_heightTwips; }
    int ValueBoxWidthTwips() const { return m_widthTwips - kNameColumnTwips; }

    // lblParameter's width in pixels, as the name and the required mark set it.
    int LabelWidth() const { return m_lblParameter->width(); }
    // The input the kind shows; null for an unknown kind.
    QWidget *Input() const;
    // A click on the name: the prompt, when there is one.
    void lblParameter_Click();

    QLineEdit *txtValue() const { return m_txtValue; }
    QComboBox *cboValue() const { return m_cboValue; }
    Controls::DatePicker *dpValue() const { return m_dpValue; }
    Controls::Lookup *luValue() const { return m_luValue; }
    RptMultiValue *mltValue() const { return m_mltValue; }
    RptDateRange *dpDateRange() const { return m_dpDateRange; }
    QLabel *lblParameter() const { return m_lblParameter; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reset();
    void fillBuiltInList();
    void sizeLabel();
    void place();
    void FillList(QComboBox &list, const QString &sql, const Platform::Connection &connection);

    ParameterSources m_sources;
    Platform::Connection m_connection;
    QString m_parameterName;
    QString m_control;
    QString m_sourceSQL;
    QString m_value;
    QString m_prompt;
    QString m_description;
    QString m_dataType;
    qint32 m_reportID = 0;
    qint32 m_parameterID = 0;
    bool m_required = false;
    int m_standardHeight = kStandardHeight;
    int m_multiValueHeight = kMultiValueHeight;
    quint32 m_backColor = 0xE0E0E0;
    int m_widthTwips = kDesignWidthTwips;
    int m_heightTwips = kDesignHeightTwips;

    // Owned by this widget.
    QLineEdit *m_txtParameterBox = nullptr;
    QLineEdit *m_txtValueBox = nullptr;
    QLabel *m_lblParameter = nullptr;
    QLineEdit *m_txtValue = nullptr;
    QComboBox *m_cboValue = nullptr;
    Controls::DatePicker *m_dpValue = nullptr;
    Controls::Lookup *m_luValue = nullptr;
    RptMultiValue *m_mltValue = nullptr;
    RptDateRange *m_dpDateRange = nullptr;
};

} // namespace Corbalt::Reporting
