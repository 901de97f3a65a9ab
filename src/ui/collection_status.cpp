/*
 * Fills the main window's status bar with widgets made once and owned by the bar. refresh reads
 * the document, the model and the proof results anew and is tied to no signal here, so it has to
 * be called after a change in them; progress and music name are handed in by the caller. The
 * constructor runs all three updates, so the bar starts in a consistent state.
 */
#include "ui/collection_status.h"

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>

#include "collection/collection_doc.h"
#include "collection/list_entry.h"
#include "collection/proof_results.h"
#include "ui/collection_model.h"
#include "ui/latin1.h"

QString countText(long long count) {
    QString digits = QString::number(count < 0 ? -count : count);
    // Goes from the right, so a comma put in does not shift the places still to come: 1234567
    // becomes 1234,567 and then 1,234,567. The sign is added last, or -123 would come out as
    // "-,123".
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, QLatin1Char(','));
    return count < 0 ? QStringLiteral("-") + digits : digits;
}

CollectionStatus::CollectionStatus(QStatusBar* bar, const CVelmoraDoc& doc,
                                   const CollectionModel& model, const ProofResults& results)
    : QObject(bar), doc_(doc), model_(model), results_(results) {
    position_ = new QLabel(bar);
    filter_ = new QLabel(bar);
    progress_ = new QProgressBar(bar);
    progress_->setMaximumWidth(220);
    progress_->setTextVisible(true);
    stop_ = new QToolButton(bar);
    stop_->setText(QStringLiteral("Stop"));
    stop_->setToolTip(QStringLiteral("Stop proving in the background"));
    stop_->setAutoRaise(true);
    music_ = new QLabel(bar);
    verdict_ = new QLabel(bar);
    // As wide as its widest text, so the bar does not shift as the verdict changes.
    verdict_->setMinimumWidth(
        bar->fontMetrics().horizontalAdvance(QStringLiteral("Verdict: not proved")) + 8);

    for (QLabel* label : {position_, filter_, music_, verdict_})
        label->setContentsMargins(4, 0, 4, 0);
    bar->addWidget(position_);
    bar->addWidget(filter_);
    bar->addPermanentWidget(progress_);
    bar->addPermanentWidget(stop_);
    bar->addPermanentWidget(music_);
    bar->addPermanentWidget(verdict_);
    connect(stop_, &QToolButton::clicked, this, &CollectionStatus::stopRequested);
    setProgress(0, 0);
    setMusicName(QString());
    refresh();
}

void CollectionStatus::refresh() {
    const unsigned count = doc_.count();
    // Positions count from 0: position 2 of 16 shows as "3 of 16".
    position_->setText(count == 0
                           ? QStringLiteral("No compositions")
                           : QStringLiteral("%1 of %2")
                                 .arg(countText(doc_.currentPosition() + 1), countText(count)));
    filter_->setVisible(!model_.filter().empty());
    filter_->setText(
        QStringLiteral("Filter: %1 of %2").arg(countText(model_.rowCount()), countText(count)));

    const Comp* comp = doc_.currentComp();
    QString verdict;
    // Without a current composition the verdict is left blank.
    if (comp != nullptr) {
        const ListEntry entry = listEntryOf(*comp, results_.find(comp->serial));
        // Asked first, so a text does not show as "not proved".
        if (comp->prover() == static_cast<int>(ProverKind::Text))
            verdict = QStringLiteral("Text: no verdict");
        else
            verdict = QStringLiteral("Verdict: %1")
                          .arg(entry.verdict ? fromBytes(verdictText(entry.verdict))
                                             : QStringLiteral("not proved"));
    }
    verdict_->setText(verdict);
}

void CollectionStatus::setProgress(int done, int total) {
    const bool running = total > 0;
    progress_->setVisible(running);
    stop_->setVisible(running);
    // Leaves the old range in the hidden bar; a range of 0 to 0 would turn it into Qt's busy
    // indicator.
    if (!running) return;
    progress_->setRange(0, total);
    progress_->setValue(done);
    progress_->setFormat(QStringLiteral("Proving %1 of %2").arg(countText(done), countText(total)));
}

void CollectionStatus::setMusicName(const QString& name) {
    music_->setText(name.isEmpty() ? QStringLiteral("No music loaded")
                                   : QStringLiteral("Music: %1").arg(name));
}
