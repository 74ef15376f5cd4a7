#pragma once

#include "platform/recordset/Recordset.h"

#include <QString>

// The per-table knowledge that validation and new rows need: required columns, the values a new
// row starts with, and how a column name reads in a message. Tables are named as the classes
// pass them (the user table as "[User]").
namespace Corbalt::modCorbalt {

bool IsRequiredField(const QString &fieldName, const QString &sTable);
bool IsRequiredField(const Platform::Field &oField, const QString &sTable);

// Writes the listed defaults into the current (new) row; the caller's Save writes the row.
void SetFieldDefaults(Platform::Recordset &rst, const QString &sTable);

QString FieldCaption(const QString &sFieldName);

} // namespace Corbalt::modCorbalt
