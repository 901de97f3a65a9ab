#include "ui/velmora_app.h"

#include <QFile>
#include <QFileInfo>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "collection/collection_doc.h"
#include "collection/command_ids.h"
#include "output/safe_file.h"
#include "touch/music_list.h"
#include "ui/about_dlg.h"
#include "ui/background_verdicts.h"
#include "ui/comp_frame.h"
#include "ui/comp_view.h"

namespace {
const char* const kMusicFilter = "(*.txt)|*.txt|(*.*)|*.*||";
}  // namespace

CVelmoraApp::CVelmoraApp(QSettings& settings, QObject* parent)
    : QObject(parent), frame_(std::make_unique<CCompFrame>(settings)) {
    connect(frame_.get(), &CCompFrame::applicationCommand, this, &CVelmoraApp::onCommand);
}

CVelmoraApp::~CVelmoraApp() = default;

void CVelmoraApp::openAtStartUp(const QString& named) {
    const QString path = named.isEmpty() ? frame_->collectionToReopen() : named;
    if (path.isEmpty()) return;
    frame_->openFile(path);
    frame_->takeBackKeyboard();  // after the message about a file that does not open
}

void CVelmoraApp::onCommand(int commandId) {
    switch (commandId) {
        case command::AppAbout: showAbout(); break;
        case command::Music: loadMusic(); break;
        default: break;
    }
}

void CVelmoraApp::showAbout() {
    CAboutDlg about(frame_.get());
    about.exec();
}

void CVelmoraApp::loadMusic() {
    // Proofs on workers read the list: none may run while it changes.
    frame_->verdicts().stopAndWait();
    frame_->compView()->stopProvingAndWait();
    // The old list goes first: cancelling leaves no music loaded.
    setLoadedMusicList(nullptr);
    frame_->setMusicName(QString());
    const std::vector<std::string> files = frame_->askOpenFiles("Music", kMusicFilter, false);
    if (!files.empty()) {
        // Read whole first, up to the input limit: a device would feed the reading for ever.
        std::string bytes;
        if (auto reason = readWholeFile(files.front(), bytes)) {
            frame_->showMessage("Cannot open " + files.front() + ": " + *reason);
        } else {
            std::istringstream in(bytes);
            setLoadedMusicList(std::make_unique<MusicList>(MusicList::load(in)));
            frame_->setMusicName(
                QFileInfo(QFile::decodeName(QByteArray::fromStdString(files.front()))).fileName());
        }
    }
    // True touches report the music they hold: every proof is made again.
    frame_->verdicts().proveAllAgain();
    // The current proof gains or loses its music line.
    CVelmoraDoc& doc = frame_->doc();
    doc.goTo(doc.currentPosition());
}
