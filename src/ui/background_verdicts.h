#pragma once

#include <QObject>
#include <QTimer>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "collection/collection_observer.h"
#include "collection/proof_results.h"

class Comp;
class CVelmoraDoc;
class WorkerPool;

// Proves the collection's Korvit, Meldun and SIRIL compositions on worker threads, each
// from a copy, so the document's objects are never touched off the window's thread and
// nothing is written back to the file. After Open every one is proved, after Import and
// Insert the new ones, after an edit (or its undo) the composition again; Other
// compositions run the user's script and are proved only when shown, through the
// composition view. Results reach the window's thread through its event queue. Every proof
// can be told to stop: one stopped ends as soon as it can and leaves its composition
// without a verdict, to be proved by the next Prove All.
class BackgroundVerdicts : public QObject, public CollectionObserver {
    Q_OBJECT
public:
    explicit BackgroundVerdicts(CVelmoraDoc& doc, QObject* parent = nullptr);
    ~BackgroundVerdicts() override;

    const ProofResults& results() const { return results_; }

    // Proves every composition of the kinds proved here that has no proof as it stands.
    void proveAll();
    // Drops the proofs not yet started and stops those running.
    void stop();
    // Stops and waits until no proof runs: for a change that running proofs read (the
    // music list). It waits only as long as the running proofs take to stop.
    void stopAndWait();
    // Every proof so far no longer counts; proves them all again.
    void proveAllAgain();
    // What the composition view's proof of the composition found.
    void recordShownProof(const Comp& comp, const ProofOutcome& outcome);

    bool isRunning() const { return !inFlight_.empty() || !waiting_.empty(); }
    int done() const { return done_; }
    int total() const { return total_; }

    // CollectionObserver
    void collectionAboutToChange(const CollectionChange&) override {}
    void collectionChanged(const CollectionChange& change) override;

signals:
    // Proofs have ended since the last signal (sent at most a few times a second).
    void resultsChanged();
    // done of total proofs so far; total 0: none is waiting or running.
    void progressChanged(int done, int total);

private:
    struct Job;
    struct Finished {
        std::shared_ptr<Job> job;
        ProvedComposition proved;
        bool stopped = false;  // it gave up before its end: it found nothing
    };

    static bool provedHere(const Comp& comp);
    void enqueue(const Comp& comp);
    // Stops the proofs of the composition, waiting or running: they prove what it was.
    void stopProofsOf(int serial);
    void feed();
    void takeFinished();
    void announce();
    void settleWhenIdle();

    CVelmoraDoc& doc_;
    ProofResults results_;
    std::deque<std::shared_ptr<Job>> waiting_;
    // Handed to the workers, each to report once, stopped or not.
    std::vector<std::shared_ptr<Job>> inFlight_;
    int done_ = 0;
    int total_ = 0;
    QTimer announceTimer_;
    std::mutex mutex_;                // guards finished_
    std::vector<Finished> finished_;  // filled by the workers, taken on the window's thread
    std::unique_ptr<WorkerPool> pool_;
};
