#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QList>
#include <QRectF>
#include <QSettings>
#include <QSizeF>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "ui/comp_frame.h"
#include "ui/velmora_app.h"

namespace ui_testing {

// Calls action with the first modal dialog of type T that appears within the timeout.
// A dialog that the action leaves open is rejected, so a failing check cannot hang the
// test in the dialog's event loop.
template <class T>
void whenModal(std::function<void(T*)> action, int timeoutMs = 5000) {
    auto* timer = new QTimer(qApp);
    timer->setObjectName(QStringLiteral("whenModal"));
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, clock, action, timeoutMs] {
        T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) {
            if (clock->elapsed() > timeoutMs) {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        action(dialog);
        if (dialog->isVisible()) dialog->reject();
    });
    timer->start();
}

// Types the path's file name into the file dialog's name field, in the path's folder, and
// accepts, as a user would. (QFileDialog::selectFile leaves the field alone while it has
// the keyboard focus, which depends on window activation, so a test using it is flaky.)
void chooseFile(QFileDialog* dialog, const QString& path);

// Drops the waits for dialogs that never came, so they cannot act in a later test.
void cancelPendingModalActions();

// Saves a picture of the widget under the build tree's screenshot folder.
void saveScreenshot(QWidget* widget, const QString& name);

// A collection of n Korvit compositions whose surnames name their first places: c0, c1...
std::string collectionOf(int n);

// A collection of n compositions of every kind, true, false and otherwise: the example
// collection's over and over, with composers and identifiers of their own.
std::string variedCollection(int n);

// A SIRIL script that runs without ringing a row (2^levels pattern tests, one step
// each) until its step limit ends it, about a minute at the default of 40 levels.
std::string endlessSirilScript(int levels = 40);

// Waits until the background proofs have ended and their results are shown.
bool waitForVerdicts(CCompFrame& frame, int timeoutMs = 60000);

// Waits until the composition view has shown the proof it is making, if any.
bool waitForProof(CCompFrame& frame, int timeoutMs = 60000);

// A PDF file's pages as pdftotext finds them: each page's size in points and its words
// with their boxes (y down from the top).
struct PdfWord {
    QString text;
    QRectF box;
};
struct PdfPage {
    QSizeF size;
    QList<PdfWord> words;
    QString text() const;  // the words, blank-separated
};
QList<PdfPage> pdfPages(const QString& path);
// What qpdf --check says is wrong with the file; empty when nothing is.
QString qpdfProblems(const QString& path);

// Runs with the current folder set to a fresh one, where outside provers run.
class InFolder {
public:
    InFolder();
    ~InFolder();
    QString path(const QString& name) const { return dir_.filePath(name); }
    // Writes vmprove.sh there with the given text.
    void script(const std::string& text) const;

private:
    QTemporaryDir dir_;
    QString previous_;
};

// The main window over a fresh collection, with settings in a folder of its own.
class Frame {
public:
    Frame();
    ~Frame();

    CCompFrame& frame() { return app_->frame(); }
    CVelmoraApp& app() { return *app_; }
    QSettings& settings() { return *settings_; }
    // A file in the fixture's folder, written with the given bytes.
    QString writeFile(const QString& name, const std::string& bytes) const;
    QString path(const QString& name) const { return dir_.filePath(name); }
    // Opens a collection of those bytes and paints once, so both panes are up to date.
    void openCollection(const std::string& bytes, const QString& name = QStringLiteral("test.cmp"));
    // Lets both panes paint what the document last asked for, and waits for the
    // composition view's proof to show.
    void paint();
    // Only paints: a proof the composition view starts goes on running.
    void repaint();
    // The surnames of the collection in order, blank-separated.
    std::string surnames();

private:
    QTemporaryDir dir_;
    std::unique_ptr<QSettings> settings_;
    std::unique_ptr<CVelmoraApp> app_;
};

}  // namespace ui_testing
