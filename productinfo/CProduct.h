#pragma once

#include "platform/recordset/Connection.h"
#include "productinfo/ApplicationInfo.h"
#include "productinfo/CCompany.h"

#include <QString>

#include <optional>

namespace Corbalt {

class CQZV;

// The running product as the maker's database describes it: name, description, e-mail and web
// addresses, active flag and company. Writing Code loads the product's row; the reads never touch
// the database. The description is a message template, expanded when it is loaded.
class CProduct
{
public:
    CProduct();

    // The calling program's information that the templates' version and copyright tokens take.
    const std::optional<ApplicationInfo> &AppInfo() const { return m_appInfo; }

    const QString &Code() const { return m_code; }
    // Stores the code as given and loads its product: a code that matches no row clears the
    // product's texts (the company stays); a blank code changes nothing. Codes compare without
    // case and outer blanks. A failure raises kProductInfoFailed ("Set Product Info").
    void SetCode(const QString &code);

    const QString &Name() const { return m_name; }
    const QString &Description() const { return m_description; }
    const QString &EmailGeneral() const { return m_emailGeneral; }
    const QString &EmailSupport() const { return m_emailSupport; }
    const QString &EmailSuggestions() const { return m_emailSuggestions; }
    const QString &WebSite() const { return m_webSite; }
    const QString &LinksURL() const { return m_linksURL; }
    bool Active() const { return m_active; }
    const CCompany &Company() const { return m_company; }

    // Used where a text is expected, the product is its name.
    operator QString() const { return m_name; }

    // Replaces the template tokens ("<<TITLE>>", "<<COMPANY_U>>", "{{crlf}}" ...) of a text by
    // the product's, its company's and the program's values, in a fixed order, each step working
    // on the text the one before produced. A token whose value is unknown (no program
    // information) stays as written. Never fails.
    QString ExpandTemplateTokens(const QString &sMsg) const;

private:
    friend class CQZV;
    const Platform::Connection &ActiveConnection() const { return m_connection; }
    void SetActiveConnection(const Platform::Connection &connection);
    void SetAppInfo(const std::optional<ApplicationInfo> &info) { m_appInfo = info; }

    void ClearProduct();
    void LoadProduct();

    QString m_code;
    QString m_name;
    QString m_description;
    QString m_emailGeneral;
    QString m_emailSupport;
    QString m_emailSuggestions;
    QString m_webSite;
    QString m_linksURL;
    bool m_active = false;
    CCompany m_company;
    std::optional<ApplicationInfo> m_appInfo;
    Platform::Connection m_connection; // handed over by CQZV; shared, not owned
};

} // namespace Corbalt
