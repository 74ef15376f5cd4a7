#pragma once

#include <QString>

namespace Corbalt::Loader {

// Exit statuses of the loader. The package also finds a failure in "Fail.txt" beside it.
inline constexpr int kLoaderSucceeded = 0;
inline constexpr int kLoaderFailed = 1;
inline constexpr int kLoaderRefusedCommandLine = 2;

// One run of the loader from its folder (the program folder of an installation: the company INI
// file "QZVSystems.ini" is in the folder above it) with its command line: the switches are
// checked, the maker's and the product database opened where the company INI file puts them
// (embedded, or on the server it names), the progress window shown, the one operation the
// switches choose run, and the product database compacted. Returns the exit status.
int LoaderMain(const QString &folder, const QString &commandLine);

} // namespace Corbalt::Loader
