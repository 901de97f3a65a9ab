#pragma once

#include <QApplication>

// The desktop program's application object: running out of memory while a command or any
// other event is handled ends that command with a message, not the program with an abort.
class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override;
};

namespace ui_texts {
// The message shown when memory runs out.
inline constexpr const char* kOutOfMemory =
    "Velmora ran out of memory, and the last command was stopped.";
}  // namespace ui_texts
