#pragma once

#include <optional>
#include <string>
#include <vector>

class Comp;

// What the collection document needs from a desktop framework, named by role. The Qt
// front end, the command line and the tests each supply one.
class DocumentHost {
public:
    enum class ClipboardResult { Done, CannotOpen, CannotEmpty, NoMemory };

    virtual ~DocumentHost() = default;

    virtual void setModified(bool modified) = 0;
    virtual bool isModified() const = 0;
    // Every view redraws (and takes the document's pending flags).
    virtual void updateAllViews() = 0;
    // The collection's file name without folders, or "Comp" while unsaved.
    virtual std::string documentTitle() const = 0;

    // Filters use the "description|pattern|...||" notation; the title names the command
    // that asks ("Import"). Empty or nullopt: cancelled.
    virtual std::vector<std::string> askOpenFiles(const std::string& title,
                                                  const std::string& filter,
                                                  bool allowMultiple) = 0;
    virtual std::optional<std::string> askSaveFile(const std::string& defaultExtension,
                                                   const std::string& filter) = 0;

    // Runs the composition dialog. Confirmed, it has written the fields into comp and
    // returns the prover kind to use from now on; cancelled, nothing.
    virtual std::optional<int> runCompositionDialog(Comp& comp) = 0;
    virtual void showMessage(const std::string& text) = 0;
    virtual void setBusy(bool busy) = 0;
    virtual ClipboardResult putOnClipboard(const std::string& text) = 0;
    virtual void showCommandSummary() = 0;
    // The positions of the compositions the user has selected, ascending; a host without
    // a selection of its own has none, and commands act on the current composition.
    virtual std::vector<unsigned> selectedPositions() const { return {}; }
};

// Shows the busy cursor for the lifetime of the object.
class BusyCursor {
public:
    explicit BusyCursor(DocumentHost& host) : host_(host) { host_.setBusy(true); }
    ~BusyCursor() { host_.setBusy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    DocumentHost& host_;
};
