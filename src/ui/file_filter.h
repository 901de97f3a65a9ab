#pragma once

#include <QStringList>
#include <string>

// Turns a filter in the document's "description|pattern|...||" notation into the name
// filters of a Qt file dialog. "*.*" means every file, as users of the notation expect,
// so it becomes "*" (which also matches names without a dot).
QStringList qtNameFilters(const std::string& filter);
