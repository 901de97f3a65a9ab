/*
 * Turns a text field and two choices into a CompositionFilter. A change to any of the three emits
 * filterChanged, which carries no data; the owner then calls filter() to read the current state.
 * The stage list is not kept up to date here: it is fetched from the owner's function each time
 * the choice opens, and rebuilt without changing what is chosen.
 */
#include "ui/filter_bar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>

#include "model/comp.h"
#include "ui/latin1.h"

namespace {

// A choice that fills itself just before it opens, so it offers what the collection holds.
class RefreshingComboBox : public QComboBox {
public:
    RefreshingComboBox(std::function<void()> refresh, QWidget* parent)
        : QComboBox(parent), refresh_(std::move(refresh)) {}
    void showPopup() override {
        // The items must be in place before the base class opens the list. The function must not
        // be empty, as calling an empty std::function throws.
        refresh_();
        QComboBox::showPopup();
    }

private:
    std::function<void()> refresh_;
};

struct VerdictChoice {
    const char* text;
    std::optional<Verdict> verdict;
};
// The order here is the order of rows in the choice, and filter() uses the row as index into this
// table. The entry without a verdict must stay first, because row 0 means no restriction and
// clear() selects it.
const VerdictChoice kVerdictChoices[] = {
    {"All verdicts", std::nullopt},   {"True", Verdict::True},   {"False", Verdict::False},
    {"Not round", Verdict::NotRound}, {"Error", Verdict::Error},
};

}  // namespace

FilterBar::FilterBar(QWidget* parent) : QWidget(parent) {
    text_ = new QLineEdit(this);
    text_->setPlaceholderText(QStringLiteral("Filter (Ctrl+F)"));
    text_->setToolTip(
        QStringLiteral("Show only compositions whose title, composer, identifier, "
                       "comments or figures hold this text (Esc clears it)"));
    // A file dropped here is imported by the window, not typed in as its name.
    text_->setAcceptDrops(false);
    text_->setClearButtonEnabled(true);
    verdict_ = new QComboBox(this);
    for (const VerdictChoice& choice : kVerdictChoices)
        verdict_->addItem(QString::fromLatin1(choice.text));
    verdict_->setToolTip(QStringLiteral("Show only compositions with this verdict"));
    stage_ = new RefreshingComboBox([this] { refreshStages(); }, this);
    stage_->addItem(QStringLiteral("All stages"), 0);
    stage_->setToolTip(QStringLiteral("Show only compositions on this number of bells"));
    stage_->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 3, 2, 3);
    layout->addWidget(text_, 1);
    layout->addWidget(verdict_);
    layout->addWidget(stage_);

    connect(text_, &QLineEdit::textChanged, this, &FilterBar::filterChanged);
    connect(verdict_, &QComboBox::currentIndexChanged, this, &FilterBar::filterChanged);
    connect(stage_, &QComboBox::currentIndexChanged, this, &FilterBar::filterChanged);
}

CompositionFilter FilterBar::filter() const {
    CompositionFilter filter;
    filter.match = toBytes(text_->text());
    const int verdict = verdict_->currentIndex();
    if (verdict > 0 && verdict < static_cast<int>(std::size(kVerdictChoices)))
        filter.verdict = kVerdictChoices[verdict].verdict;
    // The stage is read from the item's data, not its row, since rows shift when the list is
    // rebuilt. "All stages" carries 0 and so sets nothing.
    if (const int stage = stage_->currentData().toInt(); stage > 0) filter.stage = stage;
    return filter;
}

void FilterBar::clear() {
    // Without the blockers each reset could emit filterChanged by itself, with the filter only
    // half cleared. The owner gets one signal at the end instead, even if nothing was set.
    const QSignalBlocker blockText(text_);
    const QSignalBlocker blockVerdict(verdict_);
    const QSignalBlocker blockStage(stage_);
    text_->clear();
    verdict_->setCurrentIndex(0);
    stage_->setCurrentIndex(0);
    emit filterChanged();
}

void FilterBar::setStagesSource(std::function<std::vector<int>()> stages) {
    stages_ = std::move(stages);
}

void FilterBar::refreshStages() {
    // Until a source is given, the choice keeps its single "All stages" item.
    if (!stages_) return;
    const int chosen = stage_->currentData().toInt();
    std::vector<int> stages = stages_();
    // The stage chosen stays on offer even if nothing on it is left.
    if (chosen > 0 && std::find(stages.begin(), stages.end(), chosen) == stages.end())
        stages.push_back(chosen);
    std::sort(stages.begin(), stages.end());
    // Clearing and refilling changes the current index, which would announce a new filter although
    // the same stage is selected again below.
    const QSignalBlocker block(stage_);
    stage_->clear();
    stage_->addItem(QStringLiteral("All stages"), 0);
    for (int stage : stages)
        stage_->addItem(QStringLiteral("%1 (%2)").arg(fromBytes(stageName(stage))).arg(stage),
                        stage);
    // With 8 chosen and stages 6 and 7 from the source, the list becomes all, 6, 7, 8 and row 3 is
    // selected. findData gives -1 for a value it can't find, which falls back to row 0.
    stage_->setCurrentIndex(std::max(0, stage_->findData(chosen)));
}
