#pragma once

#include <QString>

namespace Corbalt {

// What the product's message templates take from the calling program: its version and its
// copyright text ("{Year}" in it stands for the current year).
struct ApplicationInfo
{
    int Major = 0;
    int Minor = 0;
    int Revision = 0;
    QString LegalCopyright;
};

} // namespace Corbalt
