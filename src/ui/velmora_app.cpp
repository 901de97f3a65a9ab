#include "ui/velmora_app.h"

#include <cerrno>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "collection/collection_doc.h"
#include "collection/command_ids.h"
#include "touch/music_list.h"
#include "ui/about_dlg.h"
#include "ui/comp_frame.h"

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
    // The old list goes first: cancelling leaves no music loaded.
    setLoadedMusicList(nullptr);
    const std::vector<std::string> files = frame_->askOpenFiles("Music", kMusicFilter, false);
    if (!files.empty()) {
        std::ifstream in(files.front());
        if (in) {
            setLoadedMusicList(std::make_unique<MusicList>(MusicList::load(in)));
        } else {
            frame_->showMessage("Cannot open " + files.front() + ": " +
                                std::generic_category().message(errno));
        }
    }
    // The current proof gains or loses its music line.
    CVelmoraDoc& doc = frame_->doc();
    doc.goTo(doc.currentPosition());
}
