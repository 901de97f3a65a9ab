#include "ui_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include "collection/collection_doc.h"
#include "ui/comp_view.h"
#include "ui/velmora_view.h"

namespace ui_testing {

void chooseFile(QFileDialog* dialog, const QString& path) {
    const QFileInfo file(path);
    dialog->setDirectory(file.absolutePath());
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name == nullptr) qFatal("the file dialog has no file name field");
    name->setText(file.fileName());
    QMetaObject::invokeMethod(dialog, "accept");
}

void cancelPendingModalActions() {
    for (QTimer* timer :
         qApp->findChildren<QTimer*>(QStringLiteral("whenModal"), Qt::FindDirectChildrenOnly)) {
        timer->stop();
        delete timer;
    }
}

void saveScreenshot(QWidget* widget, const QString& name) {
    QDir().mkpath(QStringLiteral(VELMORA_UI_SCREENSHOTS));
    const QString file = QStringLiteral(VELMORA_UI_SCREENSHOTS "/%1.png").arg(name);
    if (!widget->grab().save(file)) qWarning("could not save %s", qPrintable(file));
}

std::string collectionOf(int n) {
    std::string bytes;
    for (int i = 0; i < n; ++i) {
        bytes += "p0|a" + std::to_string(i + 1) + "|t" + std::to_string(5000 + i) + "S11|cc" +
                 std::to_string(i) + "|gA|f" + std::to_string(i) + " 2 3||";
    }
    return bytes;
}

Frame::Frame() {
    settings_ = std::make_unique<QSettings>(dir_.filePath(QStringLiteral("settings.ini")),
                                            QSettings::IniFormat);
    app_ = std::make_unique<CVelmoraApp>(*settings_);
    frame().show();
    frame().activateWindow();
    if (!QTest::qWaitForWindowActive(&frame())) qWarning("the main window did not become active");
}

Frame::~Frame() {
    cancelPendingModalActions();
    // Nothing may ask to save at the end of a test.
    frame().setModified(false);
}

QString Frame::writeFile(const QString& name, const std::string& bytes) const {
    const QString file = dir_.filePath(name);
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(file));
    out.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return file;
}

void Frame::openCollection(const std::string& bytes, const QString& name) {
    if (!frame().openFile(writeFile(name, bytes))) qWarning("could not open the collection");
    paint();
}

void Frame::paint() {
    frame().listView()->viewport()->repaint();
    frame().compView()->viewport()->repaint();
    QCoreApplication::processEvents();
    // A scroll made while painting asks for one more paint.
    frame().listView()->viewport()->repaint();
}

std::string Frame::surnames() {
    std::string names;
    for (const auto& comp : frame().doc().compositions()) {
        if (!names.empty()) names += ' ';
        names += comp->surname;
    }
    return names;
}

}  // namespace ui_testing
