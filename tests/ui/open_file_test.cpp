// Open in the desktop program: a file that is no collection leaves the open collection as
// it was, a file cut short keeps its last composition and says so, and memory that runs
// out while a command runs ends the command with a message.
#include <QDir>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <new>

#include "collection/collection_doc.h"
#include "ui/guarded_application.h"
#include "ui_test_support.h"

using ui_testing::Frame;
using ui_testing::whenModal;

// Checks opening a file and surviving a failed command by driving a real frame, which is built
// anew for each test. A test that expects a message box queues a handler with whenModal first,
// because the call that raises the box does not return until the box is closed. The handler copies
// the text out and accepts the box, and the test then checks the message, the document and the
// window title.
class OpenFileTest : public QObject {
    Q_OBJECT

private slots:
    void init() { fixture = std::make_unique<Frame>(); }
    void cleanup() { fixture.reset(); }

    void aFileWithoutACompositionRecordIsNoCollection();
    void anEmptyFileIsAnEmptyCollection();
    void aCollectionCutShortKeepsItsLastCompositionAndSaysSo();
    void runningOutOfMemoryStopsTheCommandWithAMessage();

private:
    CCompFrame& frame() { return fixture->frame(); }
    CVelmoraDoc& doc() { return fixture->frame().doc(); }
    std::unique_ptr<Frame> fixture;
};

void OpenFileTest::aFileWithoutACompositionRecordIsNoCollection() {
    fixture->openCollection(ui_testing::collectionOf(3));
    // With unsaved changes in place, replacing the collection would call for the question about
    // saving.
    frame().setModified(true);
    const QString music = fixture->writeFile(
        QStringLiteral("music.txt"), "#8\n\"Queens\" 1 13572468\n\"Back rounds\" 1 87654321\n");
    // One message, and no question about saving: nothing is replaced.
    QStringList messages;
    // Two handlers are queued for the one box expected, so an unwanted second box would be
    // recorded and closed too, and the count below would show it.
    for (int i = 0; i < 2; ++i)
        whenModal<QMessageBox>([&messages](QMessageBox* box) {
            messages << box->text();
            box->accept();
        });
    QVERIFY(!frame().openFile(music));
    // One handler is still waiting when a single box came up, and it must not act on a later one.
    ui_testing::cancelPendingModalActions();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.front(),
             QStringLiteral("Cannot open \"%1\":\nNot a collection file (it holds no composition "
                            "record).")
                 .arg(QDir::toNativeSeparators(music)));
    QCOMPARE(doc().count(), 3u);
    QVERIFY(frame().isWindowModified());
    // Both the old file name and the asterisk for unsaved changes must survive the refused open.
    QCOMPARE(frame().windowHandle()->title(), QStringLiteral("test.cmp* - Velmora"));
}

void OpenFileTest::anEmptyFileIsAnEmptyCollection() {
    fixture->openCollection(ui_testing::collectionOf(3));
    QVERIFY(frame().openFile(fixture->writeFile(QStringLiteral("empty.cmp"), "")));
    QCOMPARE(doc().count(), 0u);
    QCOMPARE(frame().windowHandle()->title(), QStringLiteral("empty.cmp - Velmora"));
}

void OpenFileTest::aCollectionCutShortKeepsItsLastCompositionAndSaysSo() {
    std::string bytes = ui_testing::collectionOf(3);
    // A single byte missing at the end is enough to bring the message.
    bytes.pop_back();
    const QString cut = fixture->writeFile(QStringLiteral("cut.cmp"), bytes);
    QString message;
    whenModal<QMessageBox>([&message](QMessageBox* box) {
        message = box->text();
        box->accept();
    });
    // Unlike a refused file, a shortened one counts as opened, so the result is true although a
    // message appeared.
    QVERIFY(frame().openFile(cut));
    QCOMPARE(message, QStringLiteral("\"%1\" is cut short: its last composition is kept as far "
                                     "as it could be read.")
                          .arg(QDir::toNativeSeparators(cut)));
    QCOMPARE(doc().count(), 3u);
    QCOMPARE(fixture->surnames(), std::string("c0 c1 c2"));
}

void OpenFileTest::runningOutOfMemoryStopsTheCommandWithAMessage() {
    QString message;
    whenModal<QMessageBox>([&message](QMessageBox* box) {
        message = box->text();
        box->accept();
    });
    bool ran = false;
    // The exception is thrown from a timer so that it passes through the application's event
    // handling, as one from a command would, and not through this function. The timer fires once
    // QTRY_VERIFY runs the event loop.
    QTimer::singleShot(0, &frame(), [&ran] {
        ran = true;
        throw std::bad_alloc();
    });
    QTRY_VERIFY(ran);
    QTRY_COMPARE(message,
                 QStringLiteral("Velmora ran out of memory, and the last command was stopped."));
    // The program goes on.
    fixture->openCollection(ui_testing::collectionOf(2));
    QCOMPARE(doc().count(), 2u);
}

int main(int argc, char** argv) {
    // QTEST_MAIN would create a plain QApplication, which does not turn an exception into a
    // message. The application must exist before any test builds a window.
    GuardedApplication application(argc, argv);
    OpenFileTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "open_file_test.moc"
