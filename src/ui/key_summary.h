#pragma once

#include <QKeySequence>
#include <QString>
#include <vector>

class QAction;

// A key and what it does, for the Command Summary's list of keys.
struct KeyBinding {
    QKeySequence key;
    QString what;
};

// What a menu item does in words: "Move > Up" for the Move menu's "&Up" item, without
// access keys or the shortcut text after a tab.
QString menuPath(const QAction& action);

// The keys as the Command Summary lists them: one a line, the key, a tab and what it
// does; then the keys of the Figures dialog.
QString keySummaryText(const std::vector<KeyBinding>& windowKeys);
