#pragma once

#include "reporting/OptionLists.h"

#include <QListWidget>
#include <QToolButton>
#include <QWidget>

namespace Corbalt::Reporting {

// The input of a "MultiValue" parameter: the available entries on the left, the chosen ones on
// the right, four buttons to move them across. Value lists the chosen entries' texts ("String")
// or identifiers ("Long"), joined by commas. For the product XQB the available list fills itself
// when ParameterName is set. 4710 twips wide at least, always 1650 high.
class RptMultiValue final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 4710;
    static constexpr int kHeightTwips = 1650;

    explicit RptMultiValue(ParameterSources sources, QWidget *parent = nullptr);

    Platform::Connection ActiveConnection() const { return m_connection; }
    void SetActiveConnection(const Platform::Connection &connection) { m_connection = connection; }
    QString ParameterName() const { return m_parameterName; }
    // Empties both lists and fills the available one for the name (XQB only). A failure of the
    // season, player, result or bet-type reader is raised; a list query's is shown.
    void SetParameterName(const QString &sParameterName);
    QString Control() const { return {}; }
    void SetControl(const QString &) {}
    QString SourceSQL() const { return m_sourceSQL; }
    void SetSourceSQL(const QString &sSourceSQL) { m_sourceSQL = sSourceSQL; }
    QString Value() const;
    void SetValue(const QString &sValue) { m_value = sValue; }
    QString DataType() const { return m_dataType; }
    void SetDataType(const QString &sDataType) { m_dataType = sDataType; }
    QString Prompt() const { return m_prompt; }
    void SetPrompt(const QString &sPrompt) { m_prompt = sPrompt; }
    QString Description() const { return m_description; }
    void SetDescription(const QString &sDescription) { m_description = sDescription; }
    qint32 ParameterID() const { return m_parameterID; }
    void SetParameterID(qint32 lParameterID) { m_parameterID = lParameterID; }
    quint32 BackColor() const { return m_backColor; }
    void SetBackColor(quint32 color) { m_backColor = color; }
    void Validate() {}

    // Fills list from the query on the picker's connection (FillOptionList).
    void FillList(QListWidget &list, const QString &sql);

    // Wider is kept; narrower than 4710 twips and any other height are set back.
    void SetWidthTwips(int twips);
    int WidthTwips() const { return m_widthTwips; }

    QListWidget *lstValues() const { return m_lstValues; }
    QListWidget *lstSelected() const { return m_lstSelected; }
    QToolButton *cmdSelect() const { return m_cmdSelect; }
    QToolButton *cmdDeselect() const { return m_cmdDeselect; }
    QToolButton *cmdSelectAll() const { return m_cmdSelectAll; }
    QToolButton *cmdDeselectAll() const { return m_cmdDeselectAll; }

    void cmdSelect_Click() { moveEntry(*m_lstValues, *m_lstSelected); }
    void cmdDeselect_Click() { moveEntry(*m_lstSelected, *m_lstValues); }
    void cmdSelectAll_Click() { moveAllEntries(*m_lstValues, *m_lstSelected); }
    void cmdDeselectAll_Click() { moveAllEntries(*m_lstSelected, *m_lstValues); }

private:
    static void moveEntry(QListWidget &from, QListWidget &to);
    static void moveAllEntries(QListWidget &from, QListWidget &to);
    QToolButton *button(const QString &name, const QString &text, const QString &tip, int top);

    ParameterSources m_sources;
    Platform::Connection m_connection;
    QString m_parameterName;
    QString m_sourceSQL;
    QString m_value;
    QString m_dataType;
    QString m_prompt;
    QString m_description;
    qint32 m_parameterID = 0;
    quint32 m_backColor = 0xE0E0E0;
    int m_widthTwips = kWidthTwips;

    // Owned by this widget.
    QListWidget *m_lstValues = nullptr;
    QListWidget *m_lstSelected = nullptr;
    QToolButton *m_cmdSelectAll = nullptr;
    QToolButton *m_cmdSelect = nullptr;
    QToolButton *m_cmdDeselect = nullptr;
    QToolButton *m_cmdDeselectAll = nullptr;
};

} // namespace Corbalt::Reporting
