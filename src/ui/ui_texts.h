#pragma once

#include <QString>

// Texts of the desktop program that several windows share.
namespace ui_texts {

// The program's one name: the caption of every message box, and what the main window's
// caption follows the collection's title with.
inline const QString kApplicationTitle = QStringLiteral("Velmora");
inline const QString kWindowTitle = kApplicationTitle;
// Title of a collection that has no file yet.
inline const QString kUntitled = QStringLiteral("Comp");
// The collection file's filter and extension.
inline constexpr const char* kCollectionFilter = "Collections (*.cmp)|*.cmp|All files (*.*)|*.*||";
inline constexpr const char* kCollectionExtension = "cmp";

}  // namespace ui_texts
