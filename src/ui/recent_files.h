#pragma once

#include <QString>
#include <QStringList>

class QSettings;

// The most recently used collection files, newest first, kept in the per-user settings.
class RecentFiles {
public:
    static constexpr int kMaxEntries = 4;

    explicit RecentFiles(QSettings& settings) : settings_(settings) {}

    QStringList files() const;
    void add(const QString& path);
    void remove(const QString& path);

private:
    void store(const QStringList& files);

    QSettings& settings_;
};
