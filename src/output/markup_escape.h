#pragma once

#include <string>

// Every text that goes into XML or XHTML passes through here, so every export is well
// formed and plain ASCII whatever the collection holds: & < > become entity references
// (and " too in attribute values), bytes 128 to 255 numeric references to the same
// Latin-1 code. Other control characters but tab, line feed and carriage return are
// not allowed in XML 1.0 at all, so they are dropped.
std::string escapeMarkupText(const std::string& text);
std::string escapeMarkupAttribute(const std::string& text);
