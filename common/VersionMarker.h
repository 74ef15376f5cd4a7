#pragma once

// Every program built from this project carries its build version in this text, so that
// CFileVersion::GetFileVersion can read the version of an installed program from its file.
// The headers of the common utility class include it; a translation unit that is not built by
// the project (no CORBALT_VERSION) adds nothing.
#ifdef CORBALT_VERSION
namespace Corbalt::detail {
[[gnu::used]] static const char CorbaltVersionMarker[] = "\001CorbaltFileVersion=" CORBALT_VERSION "\001";
} // namespace Corbalt::detail
#endif
