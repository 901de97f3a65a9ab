#pragma once

#include <QObject>

#include "collection/collection_observer.h"

class CVelmoraDoc;
class QAction;
class QMenu;

// The Edit menu's Undo and Redo, named after what they would take back or make again
// ("Undo Delete"), and enabled only when there is one.
class UndoActions : public QObject, public CollectionObserver {
    Q_OBJECT
public:
    UndoActions(CVelmoraDoc& doc, QObject* parent = nullptr);
    ~UndoActions() override;

    QAction* undoAction() const { return undo_; }
    QAction* redoAction() const { return redo_; }
    void addTo(QMenu* menu);

    // CollectionObserver
    void collectionAboutToChange(const CollectionChange&) override {}
    void collectionChanged(const CollectionChange&) override {}
    void historyChanged() override;

signals:
    void commandRequested(int commandId);

private:
    CVelmoraDoc& doc_;
    QAction* undo_;
    QAction* redo_;
};
