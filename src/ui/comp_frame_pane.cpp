// The main window's part in the collection pane: its signals, the View menu, the status
// bar and files dropped on the window. Beside comp_frame.cpp, which holds the rest.
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

#include "collection/collection_doc.h"
#include "collection/command_ids.h"
#include "collection/import_command.h"
#include "ui/background_verdicts.h"
#include "ui/collection_model.h"
#include "ui/collection_pane.h"
#include "ui/collection_status.h"
#include "ui/comp_frame.h"
#include "ui/comp_view.h"
#include "ui/file_drop.h"
#include "ui/latin1.h"
#include "ui/undo_actions.h"

// Joins objects the window already holds, so pane_, undoActions_, status_, compView_ and verdicts_
// must all exist before this is called. Commands from the list and from the undo actions both end
// in runCommand.
void CCompFrame::connectCollectionPane() {
    connect(pane_, &CollectionPane::commandRequested, this, &CCompFrame::runCommand);
    connect(undoActions_.get(), &UndoActions::commandRequested, this, &CCompFrame::runCommand);
    connect(pane_, &CollectionPane::rowsShownChanged, status_, &CollectionStatus::refresh);
    // What the right pane has just proved is handed on to the background verdicts as well, after
    // CCompView::showResult has adopted it into the composition.
    connect(compView_, &CCompView::proved, verdicts_.get(), &BackgroundVerdicts::recordShownProof);
    connect(verdicts_.get(), &BackgroundVerdicts::resultsChanged, this, [this] {
        pane_->model()->proofsChanged();
        status_->refresh();
    });
    connect(verdicts_.get(), &BackgroundVerdicts::progressChanged, status_,
            &CollectionStatus::setProgress);
    connect(status_, &CollectionStatus::stopRequested, verdicts_.get(), &BackgroundVerdicts::stop);
}

void CCompFrame::addViewMenu() {
    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->addAction(pane_->findAction());
    view->addAction(pane_->collectionOrderAction());
    view->addSeparator();
    QAction* prove = view->addAction(QStringLiteral("&Prove All"));
    connect(prove, &QAction::triggered, verdicts_.get(), &BackgroundVerdicts::proveAll);
    QAction* stop = view->addAction(QStringLiteral("&Stop Proving"));
    connect(stop, &QAction::triggered, verdicts_.get(), &BackgroundVerdicts::stop);
    // Both items are enabled or greyed only as the menu opens, so nothing has to follow changes to
    // the collection or the start and end of a run.
    connect(view, &QMenu::aboutToShow, this, [this, prove, stop] {
        prove->setEnabled(doc_->count() > 0);
        stop->setEnabled(verdicts_->isRunning());
    });
}

void CCompFrame::setMusicName(const QString& name) {
    status_->setMusicName(name);
}

void CCompFrame::dragEnterEvent(QDragEnterEvent* event) {
    // Qt delivers no drop to a widget that has not accepted the drag, so a drag of anything but
    // local files ends here.
    if (!droppedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void CCompFrame::dropEvent(QDropEvent* event) {
    const QStringList files = droppedFiles(event->mimeData());
    if (files.isEmpty()) return;
    event->acceptProposedAction();
    openOrImportDropped(files);
}

void CCompFrame::openOrImportDropped(const QStringList& files) {
    // Opening replaces the collection, so it needs all three: no file name, no changes and no
    // compositions. One file "a.cmp" dropped on such a window is opened; two of them, or one
    // dropped on a window that holds a composition, are imported.
    const bool newWindow = currentFile_.isEmpty() && !isModified() && doc_->count() == 0;
    if (newWindow && files.size() == 1 && isCollectionPath(files.front())) {
        openFile(files.front());
    } else {
        std::vector<std::string> paths;
        // File names go to the import in the encoding Qt uses for the file system, not in Latin-1
        // like the collection's text.
        for (const QString& file : files) paths.push_back(QFile::encodeName(file).toStdString());
        const std::vector<ImportFailure> failures = importFiles(*doc_, paths);
        // Dropped files are not chosen in a dialog: say which of them did not come in.
        if (!failures.empty()) {
            std::string text = "Cannot import:";
            for (const ImportFailure& failure : failures)
                text += "\n" + failure.path + ": " + failure.reason + ".";
            showMessage(text);
        }
    }
    // Both branches end here, so the window is activated whether the files came in or not.
    takeBackKeyboard();
}
