#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QTextEdit;

namespace Corbalt::Controls {
class HyperlinkLabel;
}

namespace Corbalt::Shell {

class Application;

// What the about box shows; taken from the running program at each opening.
struct AboutInfo
{
    QString productName;
    QString description;   // already expanded
    QString version;       // "1.0.0"
    QString dataSource;    // the product database's data path
    QString companyName;
    QString webSite;       // the product's
    QString emailGeneral;  // the product's general address
    QString pictureFile;   // <program folder>/Graphics/Corbalt_About.bmp
};
AboutInfo AboutInfoOf(Application &application);

// The about box: the product, its description and data source, the program's version, a
// copyright line ending in the company linked to the product's web site, and a mail link.
class frmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit frmAbout(const AboutInfo &info, QWidget *parent = nullptr);

    // The text of the copyright line before the company link, with the clock's year.
    static QString CopyrightText();

private:
    void hlEmail_Click(const QString &hyperlink, bool &openHyperlink);

    QLabel *m_imgImage;
    QLabel *m_lblTitle;
    QLabel *m_lblVersion;
    QTextEdit *m_txtDescription;
    QLabel *m_lblCompanyInfo;
    Controls::HyperlinkLabel *m_hlInternet;
    Controls::HyperlinkLabel *m_hlEmail;
};

} // namespace Corbalt::Shell
