#include "ui/file_filter.h"

#include <QRegularExpression>

#include "ui/latin1.h"

namespace {

QString qtPatterns(QString pattern) {
    pattern = pattern.trimmed();
    QStringList patterns = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& each : patterns) {
        each = each.trimmed();
        if (each == QLatin1String("*.*")) each = QStringLiteral("*");
    }
    return patterns.join(QLatin1Char(' '));
}

}  // namespace

QStringList qtNameFilters(const std::string& filter) {
    const QStringList parts = fromBytes(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Pairs of description and pattern; the final "||" leaves empty parts behind.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = qtPatterns(parts[i + 1]);
        if (patterns.isEmpty()) break;
        // Qt reads the patterns from the parentheses of the description, so the
        // description's own "(...)" is replaced by the patterns actually used.
        QString description = parts[i].trimmed();
        description.remove(QRegularExpression(QStringLiteral("\\s*\\([^()]*\\)$")));
        filters << (description.isEmpty() ? QStringLiteral("(%1)").arg(patterns)
                                          : QStringLiteral("%1 (%2)").arg(description, patterns));
    }
    return filters;
}
