#pragma once

#include <QString>
#include <string>

// Composition text is bytes; the desktop shows and edits them as Latin-1, so every byte
// shows as one character and characters beyond Latin-1 typed by a user become '?'.
inline QString fromBytes(const std::string& bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

inline std::string toBytes(const QString& text) {
    return text.toLatin1().toStdString();
}
