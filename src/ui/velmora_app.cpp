#include "ui/velmora_app.h"

#include "model/collection_doc.h"
#include "model/command_ids.h"
#include "ui/about_dlg.h"
#include "ui/comp_frame.h"

CVelmoraApp::CVelmoraApp(QSettings& settings, QObject* parent)
    : QObject(parent), frame_(std::make_unique<CCompFrame>(settings)) {
    connect(frame_.get(), &CCompFrame::applicationCommand, this, &CVelmoraApp::onCommand);
}

CVelmoraApp::~CVelmoraApp() = default;

void CVelmoraApp::openAtStartUp(const QString& path) {
    if (!path.isEmpty()) frame_->openFile(path);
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
    // Wired once the music list lands.
}
