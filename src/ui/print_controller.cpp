/*
 * Picks compositions by range, sets up a printer from the settings and runs Qt's dialogs around a
 * CollectionPrinter. Printing goes from setUpPrinter through the dialog to saving the choices,
 * checking for figures and then printTo. The preview instead keeps a CollectionPrinter for each
 * range and paints from it whenever the dialog asks. Both share range_, which is written to the
 * settings at each change, while the paper is kept in the settings alone.
 */
#include "ui/print_controller.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRadioButton>
#include <QSettings>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "collection/collection_doc.h"
#include "collection/document_host.h"
#include "model/comp.h"
#include "output/page_frame.h"
#include "output/paper_size.h"
#include "ui/collection_printer.h"
#include "ui/latin1.h"
#include "ui/ui_texts.h"

namespace {

const QString kPaperKey = QStringLiteral("Printing/Paper");
const QString kRangeKey = QStringLiteral("Printing/Range");

// Any name but "letter" gives A4, so an unknown stored value still yields a usable page.
QPageSize pageSizeNamed(const QString& name) {
    return name == QLatin1String("letter") ? QPageSize(QPageSize::Letter)
                                           : QPageSize(QPageSize::A4);
}

// Two names are all that is stored: a paper other than Letter, A5 for instance, is remembered as
// "a4".
QString paperName(const QPrinter& printer) {
    return printer.pageLayout().pageSize().id() == QPageSize::Letter ? QStringLiteral("letter")
                                                                     : QStringLiteral("a4");
}

// The order must follow the values of Range, because an index here is cast to a Range and back.
const char* const kRangeNames[] = {"Current composition", "Selected compositions",
                                   "Whole collection"};

}  // namespace

PrintController::PrintController(CVelmoraDoc& doc, QSettings& settings,
                                 std::function<std::vector<unsigned>()> selection,
                                 std::function<QString()> title, QWidget* window)
    : QObject(window),
      doc_(doc),
      settings_(settings),
      selection_(std::move(selection)),
      title_(std::move(title)),
      window_(window) {
    // A missing setting means the whole collection. Numbers out of range are clamped, 7 to 2 and
    // -1 to 0, so the cast gives a real Range; text that is no number reads as 0, the current
    // composition.
    const int stored = settings_.value(kRangeKey, static_cast<int>(Range::Collection)).toInt();
    range_ = static_cast<Range>(std::clamp(stored, 0, 2));
}

PrintController::~PrintController() = default;

void PrintController::setRange(Range range) {
    range_ = range;
    settings_.setValue(kRangeKey, static_cast<int>(range));
}

void PrintController::setUpPrinter(QPrinter& printer) const {
    const QString fallback = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem
                                 ? QStringLiteral("letter")
                                 : QStringLiteral("a4");
    // The locale decides just while no paper has been stored.
    const QString paper = settings_.value(kPaperKey, fallback).toString();
    const double margin = page_frame::kMargin;
    printer.setPageLayout(QPageLayout(pageSizeNamed(paper), QPageLayout::Portrait,
                                      QMarginsF(margin, margin, margin, margin),
                                      QPageLayout::Point));
    // title_ is called without a test, so it must be set; selection_ may be left empty.
    printer.setDocName(title_());
}

void PrintController::rememberPaper(const QPrinter& printer) {
    settings_.setValue(kPaperKey, paperName(printer));
}

// The pointers are borrowed from the document, which goes on owning the compositions: use them
// before the collection changes.
std::vector<Comp*> PrintController::compositions(Range range) const {
    std::vector<Comp*> chosen;
    if (range == Range::Collection) {
        for (const auto& comp : doc_.compositions()) chosen.push_back(comp.get());
        return chosen;
    }
    std::vector<unsigned> positions;
    if (range == Range::Selected && selection_) positions = selection_();
    // With nothing selected, Selected falls back to the current composition; with no current one
    // either, the result is empty.
    if (positions.empty() && doc_.currentComp() != nullptr) positions = {doc_.currentPosition()};
    // The single walk below needs ascending positions: {4, 1} becomes {1, 4} and gives the
    // compositions in collection order. The positions must be distinct, as a repeated one would
    // never be matched again and would hold up those after it. A position past the end is skipped.
    std::sort(positions.begin(), positions.end());
    unsigned at = 0;
    auto next = positions.begin();
    for (const auto& comp : doc_.compositions()) {
        if (next == positions.end()) break;
        if (at++ == *next) {
            chosen.push_back(comp.get());
            ++next;
        }
    }
    return chosen;
}

int PrintController::printTo(QPrinter& printer, Range range) {
    const CollectionPrinter pages(compositions(range), toBytes(title_()));
    // Returns before the printer is touched, so no empty job is started.
    if (pages.empty()) return 0;
    const int printed = pages.print(printer);
    // The proofs may have corrected lengths the list shows.
    doc_.host().updateAllViews();
    return printed;
}

bool PrintController::anythingToPrint(Range range) {
    const std::vector<Comp*> chosen = compositions(range);
    // What the printer prints: the compositions that have figures.
    if (std::any_of(chosen.begin(), chosen.end(),
                    [](const Comp* comp) { return !comp->figures.empty(); }))
        return true;
    QMessageBox::information(window_, ui_texts::kApplicationTitle,
                             QStringLiteral("There is nothing to print: no composition with "
                                            "figures."));
    return false;
}

void PrintController::print() {
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer);

    // The range in a tab of the print dialog's own.
    auto* tab = new QWidget;
    // The print dialog uses the widget's window title as the label of its tab.
    tab->setWindowTitle(QStringLiteral("Compositions"));
    auto* layout = new QVBoxLayout(tab);
    auto* group = new QButtonGroup(tab);
    const std::size_t selected = selection_ ? selection_().size() : 0;
    for (int r = 0; r < 3; ++r) {
        QString text = QString::fromLatin1(kRangeNames[r]);
        if (r == static_cast<int>(Range::Selected)) text += QStringLiteral(" (%1)").arg(selected);
        auto* radio = new QRadioButton(text, tab);
        // The button's id is the Range value, which lets checkedId be cast back after the dialog
        // closes.
        group->addButton(radio, r);
        layout->addWidget(radio);
    }
    group->button(static_cast<int>(Range::Current))->setEnabled(doc_.currentComp() != nullptr);
    // One selected is a choice too: the count says what it prints.
    group->button(static_cast<int>(Range::Selected))->setEnabled(selected > 0);
    Range shown = range_;
    // A remembered range may be unusable now, such as Selected with no selection; the whole
    // collection is offered instead. Changing the local copy leaves range_ as it was if the user
    // cancels.
    if (!group->button(static_cast<int>(shown))->isEnabled()) shown = Range::Collection;
    group->button(static_cast<int>(shown))->setChecked(true);
    layout->addStretch();

    QPrintDialog dialog(&printer, window_);
    dialog.setWindowTitle(QStringLiteral("Print"));
    dialog.setOptionTabs({tab});
    // Qt's own page choices are switched off, since the tab decides what is printed.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (dialog.exec() != QDialog::Accepted) return;
    // One button is always checked, as the group is exclusive and the whole collection is never
    // disabled, so the id is a valid Range. The range and paper are saved even if there turns out
    // to be nothing to print.
    setRange(static_cast<Range>(group->checkedId()));
    rememberPaper(printer);
    if (!anythingToPrint(range_)) return;
    printTo(printer, range_);
}

void PrintController::preview() {
    // The whole collection is checked, not range_, because the range can be changed inside the
    // preview.
    if (!anythingToPrint(Range::Collection)) return;
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer);
    QPrintPreviewDialog dialog(&printer, window_);
    dialog.setWindowTitle(QStringLiteral("Print Preview"));
    dialog.resize(900, 900);

    // Each range is proved once however often the preview paints it.
    std::map<Range, std::unique_ptr<CollectionPrinter>> proved;
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter* shownOn) {
        // range_ is read at each paint, so a new choice in the combo box finds or makes its own
        // entry. The captured locals outlive the painting, as exec blocks until the dialog closes.
        auto& pages = proved[range_];
        if (!pages)
            pages = std::make_unique<CollectionPrinter>(compositions(range_), toBytes(title_()));
        pages->print(*shownOn);
    });

    auto* preview = dialog.findChild<QPrintPreviewWidget*>();
    // The tool bar and the preview widget are found by type inside Qt's dialog; if either is
    // absent, the preview still opens, without the two boxes.
    if (auto* bar = dialog.findChild<QToolBar*>(); bar != nullptr && preview != nullptr) {
        // First in the tool bar, where a narrow window does not hide them.
        QAction* first = bar->actions().isEmpty() ? nullptr : bar->actions().front();
        auto* ranges = new QComboBox(bar);
        ranges->setObjectName(QStringLiteral("range"));
        ranges->setToolTip(QStringLiteral("What to print"));
        for (const char* name : kRangeNames) ranges->addItem(QString::fromLatin1(name));
        // The indexes are set before the signals are connected, so filling the boxes neither saves
        // a setting nor repaints.
        ranges->setCurrentIndex(static_cast<int>(range_));
        auto* papers = new QComboBox(bar);
        papers->setObjectName(QStringLiteral("paper"));
        papers->setToolTip(QStringLiteral("Paper"));
        papers->addItem(QStringLiteral("A4"), QStringLiteral("a4"));
        papers->addItem(QStringLiteral("Letter"), QStringLiteral("letter"));
        papers->setCurrentIndex(paperName(printer) == QLatin1String("letter") ? 1 : 0);
        bar->insertWidget(first, ranges);
        bar->insertWidget(first, papers);
        bar->insertSeparator(first);
        connect(ranges, &QComboBox::currentIndexChanged, this, [this, preview](int index) {
            // The range must change before updatePreview, which asks for a paint that looks up
            // range_.
            setRange(static_cast<Range>(index));
            preview->updatePreview();
        });
        connect(papers, &QComboBox::currentIndexChanged, this,
                [this, papers, preview, &printer](int) {
                    printer.setPageSize(pageSizeNamed(papers->currentData().toString()));
                    rememberPaper(printer);
                    preview->updatePreview();
                });
    }
    dialog.exec();
    // The dialog's own page setup can change the paper too, without passing through the combo box,
    // so it is saved again on closing.
    rememberPaper(printer);
    // The preview paints without printTo, so the views are refreshed here for lengths its proofs
    // may have corrected.
    doc_.host().updateAllViews();
}
