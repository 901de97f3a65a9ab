#pragma once

#include <QMetaType>
#include <QObject>
#include <memory>
#include <stop_token>
#include <string>

#include "model/proof_outcome.h"

class Comp;
class WorkerPool;

// What a proof on the worker found: the text form it wrote and its outcome.
struct LiveProofResult {
    quint64 generation = 0;
    std::string text;
    ProofOutcome outcome;
    bool stopped = false;  // it was asked to stop, and stopped before its end
    // The copy as its proof left it: the built-in provers write the length, principle and
    // stage they rang into the composition they prove.
    std::shared_ptr<const Comp> proved;
};
Q_DECLARE_METATYPE(LiveProofResult)

// Proves compositions one at a time on a worker thread of their own (on a deep stack, so
// SIRIL runs there directly), for a pane that shows the proof of what is being typed or
// of the composition chosen. A new proof stops the one still running; only the newest
// proof's result is handed on, on the GUI thread, so a stale result can never overwrite a
// newer one. Other compositions run the user's script, which cannot be stopped: they
// prove on a second worker, so that a script that runs long holds up no built-in proof.
class LiveProof : public QObject {
    Q_OBJECT
public:
    explicit LiveProof(QObject* parent = nullptr);
    // Stops the proof still running and waits for it (an outside prover runs to its end:
    // it cannot be stopped, and shares its files with the next proof of one).
    ~LiveProof() override;
    LiveProof(const LiveProof&) = delete;
    LiveProof& operator=(const LiveProof&) = delete;

    // Proves the composition, a copy that the proof owns, in text form.
    void start(std::unique_ptr<Comp> comp);
    // Asks the proof running to stop; its result arrives, marked stopped.
    void stop();
    // Stops the proof running and drops its result: what it proves is out of date.
    void discard();
    // The same, and waits until no built-in prover runs, for a change of what they read
    // (the music list). An outside prover reads nothing of the program's and is not waited
    // for.
    void discardAndWait();
    // A proof has been started whose result has not been handed on or dropped.
    bool isRunning() const { return running_; }

signals:
    // The newest proof's result.
    void finished(const LiveProofResult& result);
    // From the worker thread; queued to this object's own thread, where it is filtered.
    void provedOnWorker(const LiveProofResult& result);

private:
    void deliver(const LiveProofResult& result);
    void dropPending();

    quint64 generation_ = 0;
    bool running_ = false;
    std::stop_source stop_;
    std::unique_ptr<WorkerPool> worker_;
    std::unique_ptr<WorkerPool> scriptWorker_;  // for Other compositions, made when first needed
};
