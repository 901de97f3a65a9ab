#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class CollectionPrinter;
class Comp;
class CVelmoraDoc;
class QPrinter;
class QSettings;
class QWidget;

// File > Print and Print Preview: the current composition, the selected ones or the whole
// collection, on A4 or Letter with margins, through Qt's print and preview dialogs. The
// paper and the range chosen last are kept in the settings.
class PrintController : public QObject {
    Q_OBJECT
public:
    enum class Range { Current = 0, Selected = 1, Collection = 2 };

    // Selection answers the positions of the compositions selected in the list; title the
    // collection's name for the pages' header.
    PrintController(CVelmoraDoc& doc, QSettings& settings,
                    std::function<std::vector<unsigned>()> selection,
                    std::function<QString()> title, QWidget* window);
    ~PrintController() override;

    // The print dialog, with a tab for the range, then the pages.
    void print();
    // The preview, with the range and the paper in its tool bar.
    void preview();

    // Prints the range on the printer as it is set up; answers the pages printed (0 for
    // nothing to print). Both commands end here.
    int printTo(QPrinter& printer, Range range);
    std::vector<Comp*> compositions(Range range) const;

    // The paper and margins from the settings: A4, or Letter where the locale measures in
    // inches, with margins of 15 mm.
    void setUpPrinter(QPrinter& printer) const;
    Range range() const { return range_; }
    void setRange(Range range);

private:
    bool anythingToPrint(Range range);
    void rememberPaper(const QPrinter& printer);

    CVelmoraDoc& doc_;
    QSettings& settings_;
    std::function<std::vector<unsigned>()> selection_;
    std::function<QString()> title_;
    QWidget* window_;
    Range range_ = Range::Collection;
};
