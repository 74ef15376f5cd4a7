#pragma once

#include "platform/recordset/Connection.h"

#include <QString>

namespace Corbalt {

class CProduct;

// The company a product belongs to, read from the maker's database: its code, name, postal
// address with the codes of its state and country, phone and fax, e-mail addresses and web site.
// Writing a non-zero ID loads it; the reads never touch the database.
class CCompany
{
public:
    CCompany();

    qint32 ID() const { return m_id; }
    // Loads the company: a number that matches no row, or a company whose state or state's country
    // is missing, clears every member; 0 changes nothing. A failure raises kProductInfoFailed
    // ("Get Disclaimer"); the ID keeps the new number.
    void SetID(qint32 id);

    const QString &Code() const { return m_code; }
    const QString &Name() const { return m_name; }
    const QString &Address1() const { return m_address1; }
    const QString &Address2() const { return m_address2; }
    const QString &City() const { return m_city; }
    const QString &State() const { return m_state; }     // the state's code
    const QString &ZipCode() const { return m_zipCode; }
    const QString &Country() const { return m_country; } // the country's code
    const QString &Phone() const { return m_phone; }
    const QString &Fax() const { return m_fax; }
    const QString &EmailGeneral() const { return m_emailGeneral; }
    const QString &EmailSupport() const { return m_emailSupport; }
    const QString &EmailSuggestions() const { return m_emailSuggestions; }
    const QString &WebSite() const { return m_webSite; }
    const QString &LinksURL() const { return m_linksURL; }
    bool Active() const { return m_active; }

    // Used where a text is expected, the company is its name.
    operator QString() const { return m_name; }

private:
    friend class CProduct;
    const Platform::Connection &ActiveConnection() const { return m_connection; }
    void SetActiveConnection(const Platform::Connection &connection) { m_connection = connection; }

    void ClearCompany();
    void LoadCompany();

    qint32 m_id = 0;
    QString m_code;
    QString m_name;
    QString m_address1;
    QString m_address2;
    QString m_city;
    QString m_state;
    QString m_zipCode;
    QString m_country;
    QString m_phone;
    QString m_fax;
    QString m_emailGeneral;
    QString m_emailSupport;
    QString m_emailSuggestions;
    QString m_webSite;
    QString m_linksURL;
    bool m_active = false;
    Platform::Connection m_connection; // handed over by the product; shared, not owned
};

} // namespace Corbalt
