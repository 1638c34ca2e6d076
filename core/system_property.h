// SystemProperty's values on this system. Folder values are written as CurrentDir writes them: backslash
// separators and exactly one backslash at the end.
#pragma once
#include <string>
#include <string_view>

// The value of a property named in any letter case; empty for a name that is not a property.
//   cpu        "Intel": the processor family the runtime's code is built for
//   os         "Linux"
//   appdir     the folder of the running executable
//   windowsdir \usr\share\ : the system-wide data (fonts, sounds, icons)
//   systemdir  \usr\bin\ : the system's programs
//   tempdir    TMPDIR when set, otherwise /tmp
std::string systemProperty(std::string_view name);
