#pragma once

#include <QMainWindow>
#include <QString>
#include <map>
#include <memory>

#include "collection/document_host.h"
#include "ui/recent_files.h"

class BackgroundVerdicts;
class CCompView;
class CollectionPane;
class CollectionStatus;
class CVelmoraDoc;
class CVelmoraView;
class HelpDlg;
class PrintController;
class QAction;
class QMenu;
class QSettings;
class QSplitter;
class UndoActions;

// The main window: the collection list and the current composition side by side, the
// menus and accelerators, the file commands, and the framework services the collection
// asks for (it is the collection's host).
class CCompFrame : public QMainWindow, public DocumentHost {
    Q_OBJECT
public:
    explicit CCompFrame(QSettings& settings, QWidget* parent = nullptr);
    ~CCompFrame() override;

    CVelmoraDoc& doc() { return *doc_; }
    CollectionPane* pane() const { return pane_; }
    CVelmoraView* listView() const;
    BackgroundVerdicts& verdicts() { return *verdicts_; }
    CollectionStatus* status() const { return status_; }
    UndoActions* undoActions() const { return undoActions_.get(); }
    CCompView* compView() const { return compView_; }
    HelpDlg* commandSummary() const { return commandSummary_.get(); }
    PrintController* printController() const { return printController_; }
    QSplitter* splitter() const { return splitter_; }
    // The menu item of a command, if it has one.
    QAction* action(int commandId) const;
    const QString& currentFile() const { return currentFile_; }

    // Runs a menu or accelerator command: the collection's own, the file commands, or
    // (through applicationCommand) the application's.
    void runCommand(int commandId);
    // Opens a collection file; on failure says why and keeps the collection open.
    bool openFile(const QString& path);
    bool saveFile(const QString& path);
    // Asks to save a modified collection; false when the user cancels.
    bool maybeSave();
    // Activates this window again after a dialog of it has closed.
    void takeBackKeyboard();
    // Files dropped on the window: a collection dropped on a new, unmodified window is
    // opened; anything else is imported.
    void openOrImportDropped(const QStringList& files);
    // The music file's name for the status bar; empty: none is loaded.
    void setMusicName(const QString& name);
    // The collection to open again at start: the last one used, when that setting is on
    // (it is unless the user turned it off) and the file is still there.
    QString collectionToReopen() const;
    QAction* reopenLastAction() const { return reopenLast_; }

    // DocumentHost
    void setModified(bool modified) override;
    bool isModified() const override { return isWindowModified(); }
    void updateAllViews() override;
    std::string documentTitle() const override;
    std::vector<std::string> askOpenFiles(const std::string& title, const std::string& filter,
                                          bool allowMultiple) override;
    std::optional<std::string> askSaveFile(const std::string& defaultExtension,
                                           const std::string& filter) override;
    std::optional<int> runCompositionDialog(Comp& comp) override;
    void showMessage(const std::string& text) override;
    void setBusy(bool busy) override;
    ClipboardResult putOnClipboard(const std::string& text) override;
    void showCommandSummary() override;
    std::vector<unsigned> selectedPositions() const override;

signals:
    // A command that the application object handles (About, Music).
    void applicationCommand(int commandId);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The collection pane's wiring, in comp_frame_pane.cpp.
    void connectCollectionPane();
    void addViewMenu();
    void createMenus();
    void createAccelerators();
    void updateRecentFileActions();
    void updateCaption();
    void newFile();
    void open();
    bool save();
    bool saveAs();
    void switchPane();
    std::optional<QString> askSaveFileName(const QString& defaultExtension,
                                           const std::string& filter, const QString& initialName);

    QSettings& settings_;
    RecentFiles recentFiles_;
    std::unique_ptr<CVelmoraDoc> doc_;
    // Both watch the collection, so they go before it does.
    std::unique_ptr<BackgroundVerdicts> verdicts_;
    std::unique_ptr<UndoActions> undoActions_;
    QSplitter* splitter_;
    CollectionPane* pane_;
    CCompView* compView_;
    CollectionStatus* status_;
    // A window of its own, not a child of this one, so that the Figures dialog, modal to
    // this window, leaves it usable.
    std::unique_ptr<HelpDlg> commandSummary_;
    PrintController* printController_;
    QMenu* fileMenu_ = nullptr;
    QAction* recentPlaceholder_ = nullptr;
    QAction* reopenLast_ = nullptr;
    QAction* recentFileActions_[RecentFiles::kMaxEntries] = {};
    std::map<int, QAction*> actions_;
    QString currentFile_;
    int busyDepth_ = 0;
};
