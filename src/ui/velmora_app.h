#pragma once

#include <QObject>
#include <QString>
#include <memory>

class CCompFrame;
class QSettings;

// The application: creates the main window with an empty collection, opens the file
// named at start-up, and handles the About box and the Music command.
class CVelmoraApp : public QObject {
    Q_OBJECT
public:
    explicit CVelmoraApp(QSettings& settings, QObject* parent = nullptr);
    ~CVelmoraApp() override;

    CCompFrame& frame() { return *frame_; }

    // Opens the collection named on the command line, or without one the last collection
    // used (a setting, on unless turned off); one that cannot be read leaves the new,
    // empty collection.
    void openAtStartUp(const QString& named);

    void onCommand(int commandId);
    void showAbout();
    void loadMusic();

private:
    std::unique_ptr<CCompFrame> frame_;
};
