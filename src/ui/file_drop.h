#pragma once

#include <QStringList>

class QMimeData;

// The local files a drag brings; empty when it brings anything else as well.
QStringList droppedFiles(const QMimeData* data);

// Whether Import reads the file as a collection (its name ends in "cmp").
bool isCollectionPath(const QString& path);
