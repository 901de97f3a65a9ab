#pragma once

#include <QObject>
#include <QString>

class CollectionModel;
class CVelmoraDoc;
class ProofResults;
class QLabel;
class QProgressBar;
class QStatusBar;
class QToolButton;

// The main window's status bar: where the current composition stands ("3 of 16"), how
// many a filter shows ("12 of 5,000"), the background proofs' progress with a button to
// stop them, the music file loaded, and the current composition's verdict.
class CollectionStatus : public QObject {
    Q_OBJECT
public:
    CollectionStatus(QStatusBar* bar, const CVelmoraDoc& doc, const CollectionModel& model,
                     const ProofResults& results);

    // Reads the position, the filter count and the verdict again.
    void refresh();
    void setProgress(int done, int total);
    // The music file's name; empty: none is loaded.
    void setMusicName(const QString& name);

    QLabel* positionLabel() const { return position_; }
    QLabel* filterLabel() const { return filter_; }
    QLabel* musicLabel() const { return music_; }
    QLabel* verdictLabel() const { return verdict_; }
    QProgressBar* progressBar() const { return progress_; }
    QToolButton* stopButton() const { return stop_; }

signals:
    void stopRequested();

private:
    const CVelmoraDoc& doc_;
    const CollectionModel& model_;
    const ProofResults& results_;
    QLabel* position_;
    QLabel* filter_;
    QProgressBar* progress_;
    QToolButton* stop_;
    QLabel* music_;
    QLabel* verdict_;
};

// A count as the status bar writes it, with commas between the thousands: "5,000".
QString countText(long long count);
