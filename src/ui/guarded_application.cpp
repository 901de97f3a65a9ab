#include "ui/guarded_application.h"

#include <QMessageBox>
#include <new>

#include "ui/ui_texts.h"

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        // The failed allocation was a large one (a proof, a file): what is left is enough
        // for a message box.
        QMessageBox box(QMessageBox::Critical, ui_texts::kApplicationTitle,
                        QString::fromLatin1(ui_texts::kOutOfMemory), QMessageBox::Ok,
                        activeWindow());
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return false;
    }
}
