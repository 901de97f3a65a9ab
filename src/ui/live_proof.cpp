// clang-format off
// The pool's header goes before every Qt header: Qt makes `slots` a word of its own, and
// the pool's header uses it as a name.
#include "threads/worker_pool.h"
#include "ui/live_proof.h"
// clang-format on

#include <exception>
#include <sstream>
#include <utility>

#include "model/comp.h"
#include "model/proof_failure.h"
#include "output/stream.h"

LiveProof::LiveProof(QObject* parent) : QObject(parent), worker_(std::make_unique<WorkerPool>(1)) {
    qRegisterMetaType<LiveProofResult>();
    connect(this, &LiveProof::provedOnWorker, this, &LiveProof::deliver, Qt::QueuedConnection);
}

LiveProof::~LiveProof() {
    stop_.request_stop();
    dropPending();
    worker_->waitIdle();
    if (scriptWorker_) scriptWorker_->waitIdle();
}

void LiveProof::dropPending() {
    worker_->dropPending();
    if (scriptWorker_) scriptWorker_->dropPending();
}

void LiveProof::start(std::unique_ptr<Comp> comp) {
    stop_.request_stop();
    // A proof queued behind the running one is out of date before it starts.
    dropPending();
    stop_ = std::stop_source();
    running_ = true;
    const quint64 generation = ++generation_;
    WorkerPool* worker = worker_.get();
    if (comp->prover() == static_cast<int>(ProverKind::Other)) {
        if (!scriptWorker_) scriptWorker_ = std::make_unique<WorkerPool>(1);
        worker = scriptWorker_.get();
    }
    std::shared_ptr<Comp> proved(std::move(comp));
    worker->submit([this, generation, proved, stop = stop_.get_token()] {
        LiveProofResult result;
        result.generation = generation;
        std::ostringstream text;
        try {
            Stream out(text);
            result.outcome = proved->outputStoppable(out, FormText, stop);
        } catch (...) {
            // Compositions report their own failures; a stray exception still gets a line.
            const std::string line = proofFailureLine(std::current_exception());
            text << line << '\n';
            result.outcome = errorOutcome(line);
        }
        result.text = text.str();
        result.stopped = endedByStop(result.outcome, stop);
        result.proved = proved;
        emit provedOnWorker(result);
    });
}

void LiveProof::stop() {
    stop_.request_stop();
}

void LiveProof::discard() {
    stop_.request_stop();
    dropPending();
    ++generation_;
    running_ = false;
}

void LiveProof::discardAndWait() {
    discard();
    worker_->waitIdle();
}

void LiveProof::deliver(const LiveProofResult& result) {
    if (result.generation != generation_) return;
    running_ = false;
    emit finished(result);
}
