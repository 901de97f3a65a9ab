/*
 * Turns menu actions into readable paths and key bindings into tab-separated lines of plain text.
 */
#include "ui/key_summary.h"

#include <QAction>
#include <QMenu>

namespace {

QString plain(QString text) {
    text = text.section(QLatin1Char('\t'), 0, 0);
    // A doubled ampersand is parked as \x01 while single ones go, then returns as one: "Save &&
    // &Exit...\tCtrl+Q" gives "Save & Exit".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text.remove(QStringLiteral("..."));
}

}  // namespace

QString menuPath(const QAction& action) {
    QStringList path{plain(action.text())};
    for (const QObject* at = action.parent(); at != nullptr; at = at->parent()) {
        const auto* menu = qobject_cast<const QMenu*>(at);
        // The walk ends at the first parent that is not a menu, so an action owned directly by a
        // window gives just its own text.
        if (menu == nullptr) break;
        path.prepend(plain(menu->title()));
    }
    return path.join(QStringLiteral(" > "));
}

QString keySummaryText(const std::vector<KeyBinding>& windowKeys) {
    QString text = QStringLiteral("Keys of the main window\n\n");
    for (const KeyBinding& binding : windowKeys)
        text += binding.key.toString(QKeySequence::NativeText) + QLatin1Char('\t') + binding.what +
                QLatin1Char('\n');
    text += QStringLiteral(
        "\nIn the Figures dialog\n\n"
        "F5\tProve the figures now\n"
        "Tab\tThe next field\n"
        "Enter\tOK (in the figures and the comments, a new line)\n"
        "Escape\tCancel\n");
    return text;
}
