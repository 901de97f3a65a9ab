#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include "model/collection_doc.h"
#include "model/comp.h"
#include "ui/comp_dlg.h"
#include "ui/comp_view.h"
#include "ui/velmora_view.h"
#include "ui_test_support.h"

using ui_testing::Frame;
using ui_testing::whenModal;

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() { fixture = std::make_unique<Frame>(); }
    void cleanup() { fixture.reset(); }

    void captionNamesTheCollection();

private:
    CCompFrame& frame() { return fixture->frame(); }
    CVelmoraDoc& doc() { return fixture->frame().doc(); }
    std::unique_ptr<Frame> fixture;
};

void MainWindowTest::captionNamesTheCollection() {
    QCOMPARE(frame().windowHandle()->title(), QStringLiteral("Comp - Composition Database"));
    fixture->openCollection(ui_testing::collectionOf(3), QStringLiteral("peals.cmp"));
    QCOMPARE(frame().windowHandle()->title(), QStringLiteral("peals.cmp - Composition Database"));
    QCOMPARE(doc().count(), 3u);
    ui_testing::saveScreenshot(&frame(), QStringLiteral("main_window"));
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
