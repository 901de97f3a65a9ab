/*
 * Builds the main window around one collection and carries out its menu items and keys. Menu items
 * made by createMenus and the keys of createAccelerators end in runCommand, which offers a command
 * to the list pane, then to the document, then to this window, and passes the rest on as a signal.
 * Starting, opening and saving share currentFile_, the modified mark and the recent list, and
 * maybeSave stands before any step that would drop unsaved changes. The document is built with
 * this window as its host, so the dialogs, messages, busy cursor and clipboard functions further
 * down serve it too.
 */
#include "ui/comp_frame.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <sstream>

#include "collection/collection_doc.h"
#include "collection/command_ids.h"
#include "output/safe_file.h"
#include "ui/background_verdicts.h"
#include "ui/collection_pane.h"
#include "ui/collection_status.h"
#include "ui/comp_dlg.h"
#include "ui/comp_view.h"
#include "ui/file_filter.h"
#include "ui/help_dlg.h"
#include "ui/key_summary.h"
#include "ui/latin1.h"
#include "ui/print_controller.h"
#include "ui/ui_texts.h"
#include "ui/undo_actions.h"
#include "ui/velmora_view.h"

namespace {

// These texts name values kept between runs: the first two are written in closeEvent and read in
// the constructor. A changed text makes the stored value unreachable and brings back the default.
const QString kGeometryKey = QStringLiteral("Main Window/Geometry");
const QString kSplitterKey = QStringLiteral("Main Window/Splitter");
const QString kReopenLastKey = QStringLiteral("Start/Reopen Last Collection");

// Paths travel as std::string in the encoding of file names, which the reading and writing
// functions take. pathText is the way back, and the two must stay a pair or names beyond ASCII may
// no longer match their files.
std::string pathBytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}
QString pathText(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// File names and composition text are shown as they are: a name such as "<i>x.cmp" would
// otherwise be read as markup.
void showPlainMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, ui_texts::kApplicationTitle, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace

// The order of construction matters: the proofs, the undo actions, both panes, the status bar and
// the printing all take a reference to the collection, so doc_ comes first, and the pane also
// needs the results of verdicts_.
CCompFrame::CCompFrame(QSettings& settings, QWidget* parent)
    : QMainWindow(parent), settings_(settings), recentFiles_(settings) {
    doc_ = std::make_unique<CVelmoraDoc>(*this);
    verdicts_ = std::make_unique<BackgroundVerdicts>(*doc_);
    undoActions_ = std::make_unique<UndoActions>(*doc_);

    splitter_ = new QSplitter(Qt::Horizontal, this);
    pane_ = new CollectionPane(*doc_, verdicts_->results(), settings_, splitter_);
    compView_ = new CCompView(*doc_, splitter_);
    // Sets the order from left to right: the list pane is index 0 and the composition view index
    // 1, which the stretch factor and the saved sizes count on.
    splitter_->addWidget(pane_);
    splitter_->addWidget(compView_);
    splitter_->setChildrenCollapsible(false);
    // Only index 1 has a stretch factor, so a wider window gives the new room to the composition
    // view and the list keeps its width.
    splitter_->setStretchFactor(1, 1);
    setCentralWidget(splitter_);
    status_ = new CollectionStatus(statusBar(), *doc_, *pane_->model(), verdicts_->results());
    connectCollectionPane();
    commandSummary_ = std::make_unique<HelpDlg>(nullptr, this);
    setAcceptDrops(true);
    // The selection and the title are passed as functions, not values, so each call gets them as
    // they stand at that moment.
    printController_ = new PrintController(
        *doc_, settings_, [this] { return pane_->selectedPositions(); },
        [this] { return fromBytes(documentTitle()); }, this);

    // The menus come first: the accelerators look up their items by command, and the recent file
    // entries must exist before they are filled.
    createMenus();
    createAccelerators();
    updateRecentFileActions();

    // These sizes serve a first start. With nothing stored, the restore calls get empty byte
    // arrays, fail and leave the sizes alone; otherwise they override them.
    resize(1100, 700);
    splitter_->setSizes({600, 500});
    restoreGeometry(settings_.value(kGeometryKey).toByteArray());
    splitter_->restoreState(settings_.value(kSplitterKey).toByteArray());
    updateCaption();
    pane_->setFocus();
}

CCompFrame::~CCompFrame() {
    // The panes read the collection and the proof results; they go before both.
    delete takeCentralWidget();
    // Members are destroyed only after this body, so doc_ is still alive here whatever order the
    // class declares them in.
    verdicts_.reset();
}

CVelmoraView* CCompFrame::listView() const {
    return pane_->view();
}

void CCompFrame::createMenus() {
    // Makes one item, sends it to runCommand and records it in actions_, where action() finds it
    // later. The id is captured by value because the item fires long after this call has returned.
    const auto add = [this](QMenu* menu, const char* text, int commandId) {
        QAction* action = menu->addAction(QString::fromLatin1(text));
        connect(action, &QAction::triggered, this, [this, commandId] { runCommand(commandId); });
        actions_[commandId] = action;
        return action;
    };

    // Shortcut texts after the tab are labels only: the accelerators are bound separately,
    // as the Move menu's keys are bound without showing in it.
    fileMenu_ = menuBar()->addMenu(QStringLiteral("&File"));
    add(fileMenu_, "&New\tCtrl+N", command::FileNew);
    add(fileMenu_, "&Open...\tCtrl+O", command::FileOpen);
    add(fileMenu_, "&Save\tCtrl+S", command::FileSave);
    add(fileMenu_, "Save &As...", command::FileSaveAs);
    fileMenu_->addSeparator();
    add(fileMenu_, "&Import", command::Import);
    QMenu* exportMenu = fileMenu_->addMenu(QStringLiteral("&Export"));
    add(exportMenu, "&Text", command::ExportText);
    add(exportMenu, "&XML", command::ExportXml);
    add(exportMenu, "X&HTML", command::ExportXhtml);
    add(exportMenu, "&PDF", command::ExportPdf);
    add(exportMenu, "&EPS", command::ExportEps);
    add(fileMenu_, "&Music", command::Music);
    fileMenu_->addSeparator();
    add(fileMenu_, "&Print...\tCtrl+P", command::FilePrint);
    add(fileMenu_, "Print Pre&view...", command::FilePrintPreview);
    fileMenu_->addSeparator();
    recentPlaceholder_ = fileMenu_->addAction(QStringLiteral("Recent File"));
    recentPlaceholder_->setEnabled(false);
    actions_[command::FileRecent] = recentPlaceholder_;
    // A fixed set of hidden entries is made once; updateRecentFileActions fills and shows as many
    // as there are files. The path is read from the entry when it fires, so one connection serves
    // whatever file it shows by then.
    for (QAction*& recent : recentFileActions_) {
        recent = fileMenu_->addAction(QString());
        recent->setVisible(false);
        connect(recent, &QAction::triggered, this, [this, recent] {
            openFile(recent->data().toString());
            // These entries do not pass through runCommand, so they must give the keyboard back
            // themselves.
            takeBackKeyboard();
        });
    }
    reopenLast_ = fileMenu_->addAction(QStringLiteral("Open &Last Collection at Start"));
    reopenLast_->setCheckable(true);
    // Set before the signal is connected, so restoring the tick does not write the setting again.
    // Without a stored value the option is on.
    reopenLast_->setChecked(settings_.value(kReopenLastKey, true).toBool());
    connect(reopenLast_, &QAction::toggled, this,
            [this](bool on) { settings_.setValue(kReopenLastKey, on); });
    fileMenu_->addSeparator();
    add(fileMenu_, "E&xit", command::AppExit);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    // These items come from undoActions_ and not from add, so they have no entry in actions_.
    undoActions_->addTo(edit);
    addViewMenu();

    QMenu* move = menuBar()->addMenu(QStringLiteral("&Move"));
    add(move, "&Up", command::MoveUp);
    add(move, "&Down", command::MoveDown);
    add(move, "Page U&p", command::MovePageUp);
    add(move, "Page Dow&n", command::MovePageDown);
    add(move, "&Home", command::MoveHome);
    add(move, "&End", command::MoveEnd);

    QMenu* composition = menuBar()->addMenu(QStringLiteral("&Composition"));
    add(composition, "&New\tIns", command::CompositionNew);
    add(composition, "&Edit\tF2", command::CompositionEdit);
    add(composition, "&Delete\tDel", command::CompositionDelete);
    add(composition, "&Up\tAlt+Up", command::CompositionUp);
    add(composition, "Dow&n\tAlt+Dn", command::CompositionDown);
    add(composition, "Page U&p\tAlt+Pg Up", command::CompositionPageUp);
    add(composition, "Page D&n\tAlt+Pg Dn", command::CompositionPageDown);
    add(composition, "&Copy\tCtrl+C", command::CompositionCopy);
    add(composition, "&Sort", command::CompositionSort);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    add(help, "&About Velmora", command::AppAbout);
    add(help, "&Command Summary", command::CommandSummary);
}

void CCompFrame::createAccelerators() {
    struct Accelerator {
        QKeySequence key;
        int commandId;
    };
    const Accelerator table[] = {
        {QKeySequence(Qt::Key_Up), command::MoveUp},
        {QKeySequence(Qt::Key_Down), command::MoveDown},
        {QKeySequence(Qt::Key_PageUp), command::MovePageUp},
        {QKeySequence(Qt::Key_PageDown), command::MovePageDown},
        {QKeySequence(Qt::Key_Home), command::MoveHome},
        {QKeySequence(Qt::Key_End), command::MoveEnd},
        {QKeySequence(Qt::ALT | Qt::Key_Up), command::CompositionUp},
        {QKeySequence(Qt::ALT | Qt::Key_Down), command::CompositionDown},
        {QKeySequence(Qt::ALT | Qt::Key_PageUp), command::CompositionPageUp},
        {QKeySequence(Qt::ALT | Qt::Key_PageDown), command::CompositionPageDown},
        {QKeySequence(Qt::ALT | Qt::Key_Home), command::CompositionToTop},
        {QKeySequence(Qt::ALT | Qt::Key_End), command::CompositionToEnd},
        {QKeySequence(Qt::Key_Insert), command::CompositionNew},
        {QKeySequence(Qt::Key_F2), command::CompositionEdit},
        {QKeySequence(Qt::Key_Delete), command::CompositionDelete},
        {QKeySequence(Qt::CTRL | Qt::Key_C), command::CompositionCopy},
        // The File menu shows Ctrl+N, so the key does what the menu says.
        {QKeySequence(Qt::CTRL | Qt::Key_N), command::FileNew},
        {QKeySequence(Qt::CTRL | Qt::Key_O), command::FileOpen},
        {QKeySequence(Qt::CTRL | Qt::Key_S), command::FileSave},
        {QKeySequence(Qt::CTRL | Qt::Key_P), command::FilePrint},
        {QKeySequence(Qt::Key_F6), command::NextPane},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), command::PreviousPane},
    };
    // The commands without a menu item, by name.
    const std::map<int, QString> unlisted = {
        {command::CompositionToTop, QStringLiteral("Composition > To Top")},
        {command::CompositionToEnd, QStringLiteral("Composition > To End")},
        {command::NextPane, QStringLiteral("Next pane")},
        {command::PreviousPane, QStringLiteral("Previous pane")},
    };
    std::vector<KeyBinding> keys;
    for (const Accelerator& accelerator : table) {
        // The window owns the shortcut. It is separate from the menu item, so both lead to
        // runCommand with the same id.
        auto* shortcut = new QShortcut(accelerator.key, this);
        const int commandId = accelerator.commandId;
        connect(shortcut, &QShortcut::activated, this,
                [this, commandId] { runCommand(commandId); });
        // The Command Summary names a key by its menu path, or by the table above for a command
        // without an item: Alt+Home finds none and is listed as "Composition > To Top". A new key
        // whose command is in neither place makes at() throw while the window is being built.
        const QAction* item = action(commandId);
        keys.push_back({accelerator.key, item ? menuPath(*item) : unlisted.at(commandId)});
    }
    commandSummary_->setKeys(keySummaryText(keys));
}

// Null for a command without a menu item, which createAccelerators takes as the sign to use its
// own name for it.
QAction* CCompFrame::action(int commandId) const {
    const auto found = actions_.find(commandId);
    return found == actions_.end() ? nullptr : found->second;
}

// The first taker ends the search, so an id that the pane or the document accepts never reaches
// the switch, and a case added there for such an id would not run.
void CCompFrame::runCommand(int commandId) {
    if (pane_->runMovement(commandId)) {
        // Moves go among the rows the list shows, in its order.
    } else if (doc_->onCommand(commandId)) {
        listView()->viewport()->update();
    } else {
        switch (commandId) {
            case command::FileNew: newFile(); break;
            case command::FileOpen: open(); break;
            case command::FileSave: save(); break;
            case command::FileSaveAs: saveAs(); break;
            case command::FilePrint: printController_->print(); break;
            case command::FilePrintPreview: printController_->preview(); break;
            // Goes through closeEvent, so leaving by the menu asks about unsaved changes just as
            // closing the window does.
            case command::AppExit: close(); break;
            case command::NextPane:
            case command::PreviousPane: switchPane(); break;
            // What nobody here handles goes to whoever is connected to the signal; with no
            // connection the command does nothing.
            default: emit applicationCommand(commandId); break;
        }
    }
    // The Command Summary window is meant to come to the front.
    if (commandId != command::CommandSummary) takeBackKeyboard();
}

// Does nothing for a hidden window, such as one that Exit has just closed, nor while a modal
// window is open, which must keep the keyboard.
void CCompFrame::takeBackKeyboard() {
    // Without a window manager nothing gives the keyboard back to this window when a
    // dialog of a command closes, and keys would go nowhere until the user clicks.
    if (isVisible() && !isActiveWindow() && QApplication::activeModalWidget() == nullptr)
        activateWindow();
}

// Only the front entry of the recent list counts: if that file is gone the result is empty and no
// later entry is tried.
QString CCompFrame::collectionToReopen() const {
    if (!reopenLast_->isChecked()) return {};
    const QStringList files = recentFiles_.files();
    if (files.isEmpty() || !QFileInfo(files.front()).isFile()) return {};
    return files.front();
}

// Focus within the list pane moves to the composition view; focus anywhere else, or none at all,
// goes to the list.
void CCompFrame::switchPane() {
    // With two panes the next one and the previous one are the same.
    if (pane_->isAncestorOf(QApplication::focusWidget()))
        compView_->setFocus(Qt::TabFocusReason);
    else
        pane_->setFocus(Qt::BacktabFocusReason);
}

void CCompFrame::updateRecentFileActions() {
    const QStringList files = recentFiles_.files();
    recentPlaceholder_->setVisible(files.isEmpty());
    for (int i = 0; i < RecentFiles::kMaxEntries; ++i) {
        QAction* recent = recentFileActions_[i];
        if (i < files.size()) {
            QString shown = QDir::toNativeSeparators(files[i]);
            // A single '&' would be taken as the mark of a menu key: "A&B" must be passed as
            // "A&&B" to be shown as "A&B".
            shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
            // Cut in the middle at 420 pixels, so both the start of the path and the file name
            // stay readable.
            shown = fontMetrics().elidedText(shown, Qt::ElideMiddle, 420);
            // The number goes in first and the path last, so a "%1" or "%2" within a file name is
            // not replaced. The first entry starts with "&1".
            recent->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
            // The full path is kept here because the text shown may be shortened and has its '&'
            // doubled.
            recent->setData(files[i]);
            recent->setVisible(true);
        } else {
            recent->setVisible(false);
        }
    }
}

// Must follow each change of currentFile_. The modified mark needs no call, as Qt redraws it when
// setModified changes the window's state.
void CCompFrame::updateCaption() {
    QString title =
        currentFile_.isEmpty() ? ui_texts::kUntitled : QFileInfo(currentFile_).fileName();
    // Qt puts the modified mark where "[*]" stands and reads "[*][*]" as a plain "[*]", so a
    // "[*]" in the file's own name is doubled to keep it.
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    // "[*]" shows as '*' while the collection has unsaved changes.
    setWindowTitle(QStringLiteral("%1[*] - %2").arg(title, ui_texts::kWindowTitle));
}

void CCompFrame::newFile() {
    if (!maybeSave()) return;
    doc_->clear();
    currentFile_.clear();
    // Comes after clear(), so the window ends unmodified whatever emptying the collection reports.
    setModified(false);
    updateCaption();
    updateAllViews();
}

void CCompFrame::open() {
    const std::vector<std::string> files = askOpenFiles("Open", ui_texts::kCollectionFilter, false);
    if (files.empty()) return;
    openFile(pathText(files.front()));
}

// Returns false with the collection still in place when the file cannot be read, holds no record,
// or the user cancels the question about saving. The bytes are read once and loaded from memory,
// so what was checked is what is loaded.
bool CCompFrame::openFile(const QString& path) {
    // Fills bytes and returns true, or tells the user why not and returns false. It may run twice
    // in one opening.
    const auto read = [this, &path](std::string& bytes) {
        auto reason = readWholeFile(pathBytes(path), bytes);
        // A music file or any other text would show as an empty collection that Save
        // then overwrites.
        if (!reason && frameCollectionFile(bytes).findings.holdsNoRecord)
            reason = kNotACollectionReason;
        if (!reason) return true;
        QString shown = QString::fromLocal8Bit(*reason);
        // The reason stands on a line of its own, so it gets a capital; an empty one has no first
        // letter to change.
        if (!shown.isEmpty()) shown[0] = shown[0].toUpper();
        showPlainMessage(
            this, QMessageBox::Warning,
            QStringLiteral("Cannot open \"%1\":\n%2.").arg(QDir::toNativeSeparators(path), shown));
        // Only a file that no longer exists leaves the recent list; one that is there but cannot
        // be read may open another time.
        if (!QFileInfo::exists(path)) {
            recentFiles_.remove(path);
            updateRecentFileActions();
        }
        return false;
    };
    std::string bytes;
    // Read before anything changes, so a file that cannot be read leaves the collection.
    if (!read(bytes)) return false;
    // Remembers whether there was anything to save. Example: with changes in a.cmp the user opens
    // a.cmp again and answers Save; the bytes read above are now old, the mark has gone from true
    // to false, and the file is read again. After Discard the mark stays set and the first bytes
    // are used.
    const bool wasModified = isModified();
    if (!maybeSave()) return false;
    // Saving may just have written the very file being opened: what it holds now counts.
    if (wasModified && !isModified() && !read(bytes)) return false;
    std::istringstream in(bytes);
    const ReadingFindings findings = doc_->load(in);
    // Made absolute, so later saves and the recent list do not depend on the current directory.
    currentFile_ = QFileInfo(path).absoluteFilePath();
    setModified(false);
    updateCaption();
    recentFiles_.add(currentFile_);
    updateRecentFileActions();
    updateAllViews();
    // A file that was cut short is still opened; the warning comes after the views show what could
    // be read.
    if (findings.lastCutOff)
        showPlainMessage(this, QMessageBox::Warning,
                         QStringLiteral("\"%1\" %2.")
                             .arg(QDir::toNativeSeparators(path), fromBytes(kCutShortNotice)));
    return true;
}

// Returns true only when the file has been written. The document writes itself to the stream, and
// binary mode keeps its line ends as they are.
bool CCompFrame::saveFile(const QString& path) {
    const auto reason = writeFileSafely(
        pathBytes(path), [this](std::ostream& out) { doc_->save(out); }, FileMode::Binary);
    if (reason) {
        showPlainMessage(this, QMessageBox::Warning,
                         QStringLiteral("Cannot save \"%1\":\n%2.")
                             .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(*reason)));
        return false;
    }
    // Set only after success, so a Save As that fails leaves the collection with its former file
    // and its modified mark.
    currentFile_ = QFileInfo(path).absoluteFilePath();
    doc_->markSaved();
    updateCaption();
    recentFiles_.add(currentFile_);
    updateRecentFileActions();
    return true;
}

// False also when the user cancels the file dialog of an untitled collection; maybeSave passes
// that on and so stops the closing or opening that asked.
bool CCompFrame::save() {
    return currentFile_.isEmpty() ? saveAs() : saveFile(currentFile_);
}

bool CCompFrame::saveAs() {
    const QString initial = currentFile_.isEmpty() ? ui_texts::kUntitled + QStringLiteral(".") +
                                                         ui_texts::kCollectionExtension
                                                   : currentFile_;
    const auto path = askSaveFileName(QString::fromLatin1(ui_texts::kCollectionExtension),
                                      ui_texts::kCollectionFilter, initial);
    return path && saveFile(*path);
}

// True means the caller may go on and drop the collection. Save counts only if the saving
// succeeded, Discard leaves the modified mark set, and closing the box with Escape counts as
// Cancel.
bool CCompFrame::maybeSave() {
    if (!isModified()) return true;
    QMessageBox box(QMessageBox::Warning, ui_texts::kApplicationTitle,
                    QStringLiteral("Save changes to %1?").arg(fromBytes(documentTitle())),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
        case QMessageBox::Save: return save();
        case QMessageBox::Discard: return true;
        default: return false;
    }
}

void CCompFrame::closeEvent(QCloseEvent* event) {
    if (!maybeSave()) {
        event->ignore();
        return;
    }
    // Stored only once closing is certain; a cancelled close has returned above with the proofs
    // still running.
    settings_.setValue(kGeometryKey, saveGeometry());
    settings_.setValue(kSplitterKey, splitter_->saveState());
    commandSummary_->hide();
    // Nothing will show what the proofs find.
    verdicts_->stop();
    compView_->stopProving();
    event->accept();
}

void CCompFrame::setModified(bool modified) {
    setWindowModified(modified);
}

// The list is matched with the document before anything is repainted, since after New or Open its
// rows may stand for compositions that are gone. The status follows last because it reads the
// pane's model.
void CCompFrame::updateAllViews() {
    pane_->syncWithDocument();
    listView()->viewport()->update();
    compView_->viewport()->update();
    status_->refresh();
}

// The bare file name, without the doubled "[*]" of the caption, for messages and printing.
std::string CCompFrame::documentTitle() const {
    if (currentFile_.isEmpty()) return toBytes(ui_texts::kUntitled);
    return toBytes(QFileInfo(currentFile_).fileName());
}

// An empty result means the user cancelled. The dialog starts in the folder of the current file,
// or where Qt chooses for an untitled collection.
std::vector<std::string> CCompFrame::askOpenFiles(const std::string& title,
                                                  const std::string& filter, bool allowMultiple) {
    QFileDialog dialog(this, fromBytes(title));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(allowMultiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setNameFilters(qtNameFilters(filter));
    if (!currentFile_.isEmpty()) dialog.setDirectory(QFileInfo(currentFile_).absolutePath());
    if (dialog.exec() != QDialog::Accepted) return {};
    std::vector<std::string> paths;
    for (const QString& file : dialog.selectedFiles()) paths.push_back(pathBytes(file));
    return paths;
}

std::optional<QString> CCompFrame::askSaveFileName(const QString& defaultExtension,
                                                   const std::string& filter,
                                                   const QString& initialName) {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Lets the user name a file that does not exist yet; for one that does, the dialog itself asks
    // before it is replaced.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(qtNameFilters(filter));
    // Added only to a name typed without a suffix: with "txt", "proof" becomes "proof.txt" while
    // "proof.old" stays.
    dialog.setDefaultSuffix(defaultExtension);
    if (!currentFile_.isEmpty()) dialog.setDirectory(QFileInfo(currentFile_).absolutePath());
    if (!initialName.isEmpty()) dialog.selectFile(initialName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
}

// The form for callers that work with byte strings: no name is suggested, and the path comes back
// in the encoding of file names.
std::optional<std::string> CCompFrame::askSaveFile(const std::string& defaultExtension,
                                                   const std::string& filter) {
    const auto path = askSaveFileName(fromBytes(defaultExtension), filter, QString());
    if (!path) return std::nullopt;
    return pathBytes(*path);
}

std::optional<int> CCompFrame::runCompositionDialog(Comp& comp) {
    CCompDlg dialog(comp, this);
    // Modal to the main window only, so the Command Summary windows stay usable.
    dialog.setWindowModality(Qt::WindowModal);
    const int kind = dialog.run();
    // The kind alone cannot tell a cancel from an OK that kept the kind, since run() returns the
    // composition's own kind in both cases; the dialog's result decides.
    if (dialog.result() != QDialog::Accepted) return std::nullopt;
    return kind;
}

void CCompFrame::showMessage(const std::string& text) {
    showPlainMessage(this, QMessageBox::Information, fromBytes(text));
}

// Calls nest: after true, true, false the depth is 1 and the wait cursor stays until the next
// false. A false without a matching true is ignored, so it cannot take away an override cursor set
// elsewhere.
void CCompFrame::setBusy(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++busyDepth_;
    } else if (busyDepth_ > 0) {
        QApplication::restoreOverrideCursor();
        --busyDepth_;
    }
}

DocumentHost::ClipboardResult CCompFrame::putOnClipboard(const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return ClipboardResult::CannotOpen;
    clipboard->setText(fromBytes(text));
    return ClipboardResult::Done;
}

// Shows the one window built in the constructor, whose key list createAccelerators filled in.
void CCompFrame::showCommandSummary() {
    commandSummary_->showSummary();
}

std::vector<unsigned> CCompFrame::selectedPositions() const {
    return pane_->selectedPositions();
}
