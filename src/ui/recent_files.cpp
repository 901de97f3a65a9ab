/*
 * Stores recent paths as a settings array. Adding and removing read the list through files(),
 * change that copy and pass it to store(), which rewrites the array whole.
 */
#include "ui/recent_files.h"

#include <QFileInfo>
#include <QSettings>

namespace {
const QString kGroup = QStringLiteral("Recent File List");
const QString kEntry = QStringLiteral("File");
}  // namespace

QStringList RecentFiles::files() const {
    QStringList result;
    const int size = settings_.beginReadArray(kGroup);
    for (int i = 0; i < size && result.size() < kMaxEntries; ++i) {
        settings_.setArrayIndex(i);
        const QString path = settings_.value(kEntry).toString();
        // Skipped blanks and repeats do not count towards kMaxEntries, so later entries can take
        // their places.
        if (!path.isEmpty() && !result.contains(path)) result << path;
    }
    settings_.endArray();
    return result;
}

void RecentFiles::add(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList list = files();
    list.removeAll(absolute);
    list.prepend(absolute);
    while (list.size() > kMaxEntries) list.removeLast();
    store(list);
}

void RecentFiles::remove(const QString& path) {
    QStringList list = files();
    list.removeAll(QFileInfo(path).absoluteFilePath());
    store(list);
}

void RecentFiles::store(const QStringList& list) {
    // Without this, entries past the end of a shorter new list would stay in the settings.
    settings_.remove(kGroup);
    settings_.beginWriteArray(kGroup, static_cast<int>(list.size()));
    for (int i = 0; i < list.size(); ++i) {
        settings_.setArrayIndex(i);
        settings_.setValue(kEntry, list[i]);
    }
    settings_.endArray();
    settings_.sync();
}
