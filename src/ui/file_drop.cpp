/*
 * Sorts out what a drag brings: a single URL that is not a local file empties the whole list, so a
 * mixed drop is never taken in part.
 */
#include "ui/file_drop.h"

#include <QMimeData>
#include <QUrl>

QStringList droppedFiles(const QMimeData* data) {
    QStringList files;
    if (data == nullptr || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) return {};
        files << url.toLocalFile();
    }
    return files;
}

bool isCollectionPath(const QString& path) {
    return path.endsWith(QStringLiteral("cmp"));
}
