/*
 * Drives the real main window for the UI tests: it makes collections and scripts, waits for proofs
 * to end, and reads back pictures and PDF files. The window fixture keeps settings and collections
 * in a temporary folder of its own; opening a collection writes the bytes there, has the window
 * open that file and paints. Painting can start a proof in the composition view, so a full paint
 * is two repaints with a wait between them. A field or file that a helper cannot do without ends
 * the run through qFatal, while a late or failed step warns and leaves the verdict to the test's
 * checks.
 */
#include "ui_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <sstream>

#include "collection/collection_doc.h"
#include "collection/comp_factory.h"
#include "ui/background_verdicts.h"
#include "ui/comp_view.h"
#include "ui/velmora_view.h"

namespace ui_testing {

void chooseFile(QFileDialog* dialog, const QString& path) {
    const QFileInfo file(path);
    // The folder is set first because the name field gets only the bare file name, which the
    // dialog resolves against its current folder.
    dialog->setDirectory(file.absolutePath());
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name == nullptr) qFatal("the file dialog has no file name field");
    name->setText(file.fileName());
    // QFileDialog declares accept() protected, so it is called by name through the meta-object;
    // the call still reaches the dialog's own override.
    QMetaObject::invokeMethod(dialog, "accept");
}

void cancelPendingModalActions() {
    for (QTimer* timer :
         qApp->findChildren<QTimer*>(QStringLiteral("whenModal"), Qt::FindDirectChildrenOnly)) {
        // Deleted at once and not with deleteLater(), so the timer cannot fire in the next event
        // loop. Its connection goes with it, and so do the action and clock the connection holds.
        timer->stop();
        delete timer;
    }
}

void saveScreenshot(QWidget* widget, const QString& name) {
    QDir().mkpath(QStringLiteral(VELMORA_UI_SCREENSHOTS));
    const QString file = QStringLiteral(VELMORA_UI_SCREENSHOTS "/%1.png").arg(name);
    if (!widget->grab().save(file)) qWarning("could not save %s", qPrintable(file));
}

// Record i = 1 is "p0|a2|t5001S11|cc1|gA|f1 2 3||": the a field counts from 1, while the surname
// and the figures count from 0.
std::string collectionOf(int n) {
    std::string bytes;
    for (int i = 0; i < n; ++i) {
        bytes += "p0|a" + std::to_string(i + 1) + "|t" + std::to_string(5000 + i) + "S11|cc" +
                 std::to_string(i) + "|gA|f" + std::to_string(i) + " 2 3||";
    }
    return bytes;
}

std::string variedCollection(int n) {
    static const char* const kForenames[] = {"A", "J", "R W", "P", "M J", "D", "S", "E"};
    static const char* const kSurnames[] = {"Pitman", "Knight", "Barnes", "Fisher",
                                            "Reed",   "Harris", "Palmer", "Foster",
                                            "Walker", "Carter", "Hughes"};
    QFile file(QStringLiteral(VELMORA_EXAMPLES "/collection.cmp"));
    if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read the example collection");
    const std::string example = file.readAll().toStdString();
    std::vector<std::string> records;
    // Cuts the example after each "||" and keeps that terminator in the record, since makeComp is
    // given whole records. A tail without a terminator is dropped.
    for (std::size_t at = 0; at < example.size();) {
        const std::size_t end = example.find("||", at);
        if (end == std::string::npos) break;
        records.push_back(example.substr(at, end + 2 - at));
        at = end + 2;
    }
    std::string bytes;
    for (int i = 0; i < n; ++i) {
        std::unique_ptr<Comp> comp =
            makeComp(records[static_cast<std::size_t>(i) % records.size()]);
        // Forenames change with each composition and surnames after every third, so i = 10 gives
        // "R W" (10 % 8 = 2) and "Fisher" (10 / 3 = 3).
        comp->forenames = kForenames[i % std::size(kForenames)];
        comp->surname = kSurnames[(i / 3) % std::size(kSurnames)];
        // Every fourth composition gets an identifier, and the others lose the one they had in the
        // example. For i = 72 it is "RW 1952/21", from 72 % 70 = 2 and 72 % 52 = 20.
        comp->identifier =
            i % 4 == 0 ? "RW " + std::to_string(1950 + i % 70) + "/" + std::to_string(1 + i % 52)
                       : std::string();
        std::ostringstream record;
        comp->write(record);
        bytes += record.str();
    }
    return bytes;
}

// Each level names the one below twice, so the script grows by a line while the work doubles: with
// two levels, a2 is a1 twice and a0 four times.
std::string endlessSirilScript(int levels) {
    std::string script = "6 bells\na0 = { /1*/ : }\n";
    for (int i = 1; i <= levels; ++i)
        script += "a" + std::to_string(i) + " = a" + std::to_string(i - 1) + ", a" +
                  std::to_string(i - 1) + "\n";
    return script + "prove a" + std::to_string(levels) + "\n";
}

bool waitForVerdicts(CCompFrame& frame, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (frame.verdicts().isRunning() && clock.elapsed() < timeoutMs) QTest::qWait(10);
    // The last results reach the list through the event queue.
    QCoreApplication::processEvents();
    // Asks again instead of reporting the timeout, so proofs that end just as the time runs out
    // still count as finished.
    return !frame.verdicts().isRunning();
}

bool waitForProof(CCompFrame& frame, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (frame.compView()->isProving() && clock.elapsed() < timeoutMs) QTest::qWait(5);
    // What the proof found reaches the list through the event queue.
    QCoreApplication::processEvents();
    return !frame.compView()->isProving();
}

QString PdfPage::text() const {
    QStringList all;
    for (const PdfWord& word : words) all << word.text;
    return all.join(QLatin1Char(' '));
}

QList<PdfPage> pdfPages(const QString& path) {
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-q"), QStringLiteral("-bbox"), path, QStringLiteral("-")});
    // A failure only warns; the caller then gets the pages that were written, perhaps none.
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0) qWarning("pdftotext failed");
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    static const QRegularExpression page(
        QStringLiteral(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re"));
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re"));
    QList<PdfPage> pages;
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        if (const auto found = page.match(line); found.hasMatch()) {
            pages.append({QSizeF(found.captured(1).toDouble(), found.captured(2).toDouble()), {}});
        } else if (const auto w = word.match(line); w.hasMatch() && !pages.isEmpty()) {
            const QPointF from(w.captured(1).toDouble(), w.captured(2).toDouble());
            const QPointF to(w.captured(3).toDouble(), w.captured(4).toDouble());
            // A word belongs to the last page element seen before it. Corners (10, 20) and (50,
            // 32) give a box 40 wide and 12 high.
            pages.back().words.append({w.captured(5), QRectF(from, to)});
        }
    }
    return pages;
}

QString qpdfProblems(const QString& path) {
    QProcess tool;
    tool.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    // waitForFinished() also returns false when the program could not be started, so this answer
    // covers a missing qpdf too.
    if (!tool.waitForFinished(60000)) return QStringLiteral("qpdf did not finish");
    // qpdf exits with zero only when it found neither errors nor warnings, so a mere warning is
    // returned as a problem.
    if (tool.exitCode() == 0) return {};
    return QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
}

InFolder::InFolder() : previous_(QDir::currentPath()) {
    QDir::setCurrent(dir_.path());
}

InFolder::~InFolder() {
    // Leaves the folder before dir_ is destroyed and removes it, since some systems refuse to
    // delete a current folder.
    QDir::setCurrent(previous_);
}

void InFolder::script(const std::string& text) const {
    QFile file(path(QStringLiteral("vmprove.sh")));
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write vmprove.sh");
    file.write(text.data(), static_cast<qint64>(text.size()));
}

Frame::Frame() {
    // The settings come before the application, which is built on a reference to them. Members are
    // destroyed in reverse, so the application goes first, then the settings, then their folder.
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
    // The first repaint lets the composition view take up the current composition; the second,
    // after the wait, draws what its proof found.
    repaint();
    if (!waitForProof(frame())) qWarning("the composition view's proof did not end");
    repaint();
}

void Frame::repaint() {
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
