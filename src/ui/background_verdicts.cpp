#include "ui/background_verdicts.h"

#include <algorithm>
#include <exception>
#include <ostream>
#include <stop_token>
#include <streambuf>

#include "collection/collection_doc.h"
#include "model/comp.h"
#include "model/proof_failure.h"
#include "output/stream.h"
#include "threads/worker_pool.h"

namespace {

// The proof text is not wanted, only its outcome.
class DiscardingBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

ProvedComposition proveQuietly(Comp& comp, std::stop_token stop) {
    DiscardingBuffer buffer;
    std::ostream text(&buffer);
    ProvedComposition proved;
    try {
        Stream out(text);
        proved.outcome = comp.outputStoppable(out, FormText, std::move(stop));
    } catch (...) {
        proved.outcome = errorOutcome(proofFailureLine(std::current_exception()));
    }
    proved.stage = comp.stage;
    return proved;
}

// Results are shown this often while proofs go on, so that the list is not redrawn and
// filtered again for every one.
constexpr int kAnnounceMs = 150;

}  // namespace

struct BackgroundVerdicts::Job {
    int serial = 0;
    ProofResults::Generation generation = 0;
    std::unique_ptr<Comp> copy;  // the worker's alone once the job is handed to it
    std::stop_source stop;
};

BackgroundVerdicts::BackgroundVerdicts(CVelmoraDoc& doc, QObject* parent)
    : QObject(parent), doc_(doc) {
    announceTimer_.setSingleShot(true);
    announceTimer_.setInterval(kAnnounceMs);
    connect(&announceTimer_, &QTimer::timeout, this, &BackgroundVerdicts::announce);
    doc_.addObserver(this);
}

BackgroundVerdicts::~BackgroundVerdicts() {
    doc_.removeObserver(this);
    // The workers report to this object: none may be running once it is gone, and none
    // is worth waiting for.
    for (const auto& job : inFlight_) job->stop.request_stop();
    pool_.reset();
}

bool BackgroundVerdicts::provedHere(const Comp& comp) {
    const auto kind = static_cast<ProverKind>(comp.prover());
    return kind == ProverKind::Korvit || kind == ProverKind::Meldun || kind == ProverKind::Siril;
}

void BackgroundVerdicts::proveAll() {
    for (unsigned i = 0; i < doc_.count(); ++i) {
        const Comp& comp = *doc_.compositionAt(i);
        if (provedHere(comp) && results_.needsProof(comp.serial)) enqueue(comp);
    }
    feed();
}

void BackgroundVerdicts::enqueue(const Comp& comp) {
    auto job = std::make_shared<Job>();
    job->serial = comp.serial;
    job->generation = results_.generation(comp.serial);
    job->copy = comp.clone();
    results_.noteQueued(comp.serial);
    waiting_.push_back(std::move(job));
    ++total_;
}

void BackgroundVerdicts::feed() {
    if (waiting_.empty()) return;
    // Proofs that begin now show at once.
    if (inFlight_.empty() && !announceTimer_.isActive()) emit progressChanged(done_, total_);
    // One core is left to the window.
    if (!pool_) pool_ = std::make_unique<WorkerPool>(std::max(1u, defaultJobCount() - 1));
    const unsigned most = pool_->size() * 2;
    while (inFlight_.size() < most && !waiting_.empty()) {
        std::shared_ptr<Job> job = std::move(waiting_.front());
        waiting_.pop_front();
        inFlight_.push_back(job);
        pool_->submit([this, job] {
            const std::stop_token stop = job->stop.get_token();
            Finished finished;
            finished.job = job;
            // Stopped before its turn came, it reports at once.
            if (stop.stop_requested()) {
                finished.stopped = true;
            } else {
                finished.proved = proveQuietly(*job->copy, stop);
                finished.stopped = endedByStop(finished.proved.outcome, stop);
            }
            job->copy.reset();
            bool first = false;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                first = finished_.empty();
                finished_.push_back(std::move(finished));
            }
            // One event takes everything that finished until it is handled.
            if (first)
                QMetaObject::invokeMethod(this, &BackgroundVerdicts::takeFinished,
                                          Qt::QueuedConnection);
        });
    }
}

void BackgroundVerdicts::takeFinished() {
    std::vector<Finished> finished;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished.swap(finished_);
    }
    if (finished.empty()) return;
    for (Finished& each : finished) {
        std::erase(inFlight_, each.job);
        // A stopped proof found nothing: its composition stays without a verdict.
        if (!each.stopped)
            results_.record(each.job->serial, each.job->generation, std::move(each.proved));
    }
    done_ += static_cast<int>(finished.size());
    feed();
    if (!isRunning()) {
        settleWhenIdle();
    } else if (!announceTimer_.isActive()) {
        announceTimer_.start();
    }
}

void BackgroundVerdicts::announce() {
    emit resultsChanged();
    emit progressChanged(done_, total_);
}

void BackgroundVerdicts::settleWhenIdle() {
    announceTimer_.stop();
    done_ = 0;
    total_ = 0;
    emit resultsChanged();
    emit progressChanged(0, 0);
}

void BackgroundVerdicts::stop() {
    done_ += static_cast<int>(waiting_.size());
    waiting_.clear();
    // Each reports as soon as it has stopped, and then the progress ends.
    for (const auto& job : inFlight_) job->stop.request_stop();
    results_.forgetQueued();
    if (!isRunning() && total_ > 0) settleWhenIdle();
}

void BackgroundVerdicts::stopProofsOf(int serial) {
    done_ += static_cast<int>(
        std::erase_if(waiting_, [serial](const auto& job) { return job->serial == serial; }));
    for (const auto& job : inFlight_)
        if (job->serial == serial) job->stop.request_stop();
}

void BackgroundVerdicts::stopAndWait() {
    stop();
    if (pool_) pool_->waitIdle();
    takeFinished();
}

void BackgroundVerdicts::proveAllAgain() {
    stopAndWait();
    results_.clear();
    emit resultsChanged();
    proveAll();
}

void BackgroundVerdicts::recordShownProof(const Comp& comp, const ProofOutcome& outcome) {
    // Told while the composition view takes its result: the list hears of it afterwards.
    if (results_.record(comp.serial, results_.generation(comp.serial), {outcome, comp.stage}) &&
        !announceTimer_.isActive())
        QMetaObject::invokeMethod(this, &BackgroundVerdicts::resultsChanged, Qt::QueuedConnection);
}

void BackgroundVerdicts::collectionChanged(const CollectionChange& change) {
    using Kind = CollectionChange::Kind;
    switch (change.kind) {
        // The views are in the middle of the change: they read the results again as they
        // take it in, and hear of the proofs as they end.
        case Kind::Reset:
            stop();
            results_.clear();
            proveAll();
            break;
        case Kind::Inserted:
            for (unsigned i = change.first; i < change.first + change.count; ++i) {
                const Comp& comp = *doc_.compositionAt(i);
                if (provedHere(comp) && results_.needsProof(comp.serial)) enqueue(comp);
            }
            feed();
            break;
        case Kind::Replaced: {
            const Comp& comp = *doc_.compositionAt(change.first);
            // What was being proved is out of date: only the new proof counts.
            stopProofsOf(comp.serial);
            results_.invalidate(comp.serial);
            if (provedHere(comp)) enqueue(comp);
            feed();
            break;
        }
        case Kind::Removed:
        case Kind::Moved:
        case Kind::Reordered: break;
    }
}
