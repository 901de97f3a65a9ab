/*
 * Drives a pair of menu actions from the document's history. Triggering one emits a command id and
 * changes nothing here; the document reports back through historyChanged, which refreshes texts
 * and enabled states.
 */
#include "ui/undo_actions.h"

#include <QAction>
#include <QMenu>

#include "collection/collection_doc.h"
#include "collection/command_ids.h"
#include "ui/latin1.h"

UndoActions::UndoActions(CVelmoraDoc& doc, QObject* parent) : QObject(parent), doc_(doc) {
    undo_ = new QAction(this);
    undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redo_ = new QAction(this);
    redo_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(undo_, &QAction::triggered, this, [this] { emit commandRequested(command::EditUndo); });
    connect(redo_, &QAction::triggered, this, [this] { emit commandRequested(command::EditRedo); });
    doc_.addObserver(this);
    // The actions were made without text, so this first call fills them in before any change is
    // reported.
    historyChanged();
}

UndoActions::~UndoActions() {
    // Uses doc_, so the document must outlive this object.
    doc_.removeObserver(this);
}

void UndoActions::addTo(QMenu* menu) {
    menu->addAction(undo_);
    menu->addAction(redo_);
}

void UndoActions::historyChanged() {
    const auto name = [](const char* verb, const std::string& what) {
        QString text = QString::fromLatin1(verb);
        if (!what.empty()) text += QLatin1Char(' ') + fromBytes(what);
        return text;
    };
    undo_->setText(name("&Undo", doc_.undoName()));
    undo_->setEnabled(doc_.canUndo());
    redo_->setText(name("&Redo", doc_.redoName()));
    redo_->setEnabled(doc_.canRedo());
}
