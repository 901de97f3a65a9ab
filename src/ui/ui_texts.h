#pragma once

#include <QString>

// Texts of the desktop program that several windows share.
namespace ui_texts {

// Caption of every message box.
inline const QString kApplicationTitle = QStringLiteral("VELMORA Windows Application");
// The main window's caption follows the collection's title with this.
inline const QString kWindowTitle = QStringLiteral("Composition Database");
// Title of a collection that has no file yet.
inline const QString kUntitled = QStringLiteral("Comp");
// The collection file's filter and extension.
inline constexpr const char* kCollectionFilter = "(*.cmp)|*.cmp|All Files (*.*)|*.*||";
inline constexpr const char* kCollectionExtension = "cmp";

}  // namespace ui_texts
