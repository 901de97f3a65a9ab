/*
 * Checks from outside where pool tasks run, how deep they can recurse, what becomes of waiting and
 * throwing tasks, and that forEachInOrder hands over results by index on the calling thread. The
 * pool tests submit closures that count in atomics, call waitIdle and then compare. Those closures
 * refer to locals declared after the pool, which are destroyed before it, so waitIdle has to come
 * before the end of the test. The forEachInOrder tests vary the jobs, make items fail and compare
 * the items made with those taken.
 */
#include "threads/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Deep enough to overflow an ordinary 8 MiB stack many times over.
int recurse(int depth) {
    // Being volatile, the array stays in the frame, so 50000 levels need over 51 million bytes. It
    // is zero-filled, so adding frame[0] changes nothing and recurse(n) returns n.
    volatile char frame[1024] = {};
    if (depth == 0) return 0;
    const int below = recurse(depth - 1);
    return below + 1 + frame[0];  // read after the call, so it cannot become a loop
}

}  // namespace

TEST(WorkerPool, RunsEveryTaskOnItsWorkersWithDeepStacks) {
    WorkerPool pool(4);
    EXPECT_EQ(pool.size(), 4u);
    std::atomic<int> ran{0};
    std::atomic<int> deep{0};
    std::mutex mutex;
    std::set<std::thread::id> threads;
    for (int i = 0; i < 100; ++i)
        pool.submit([&] {
            ran++;
            if (onDeepStack()) deep++;
            // The counters are atomic, but the set is shared by four workers and needs the lock.
            std::lock_guard<std::mutex> lock(mutex);
            threads.insert(std::this_thread::get_id());
        });
    pool.waitIdle();
    EXPECT_EQ(ran, 100);
    EXPECT_EQ(deep, 100);
    // The calling thread is the counterexample: it must run no task, and onDeepStack must be false
    // on it, or the count of 100 above would prove nothing.
    EXPECT_FALSE(threads.count(std::this_thread::get_id()));
    EXPECT_FALSE(onDeepStack());

    std::atomic<int> depth{0};
    pool.submit([&] { depth = recurse(50000); });
    pool.waitIdle();
    EXPECT_EQ(depth, 50000);
}

TEST(WorkerPool, DropsTasksNotStartedAndSurvivesOneThatThrows) {
    // With a single worker, the first task holds up the whole pool until release is set, so the
    // ten tasks behind it cannot start.
    WorkerPool pool(1);
    std::atomic<bool> started{false};
    std::atomic<bool> release{false};
    std::atomic<int> ran{0};
    pool.submit([&] {
        started = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        throw std::runtime_error("reported elsewhere");
    });
    while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int i = 0; i < 10; ++i) pool.submit([&] { ran++; });
    // The count is exact because started shows that the first task has already left the queue.
    EXPECT_EQ(pool.dropPending(), 10u);
    // This must come before waitIdle, which would otherwise wait for a task that cannot end.
    release = true;
    pool.waitIdle();
    pool.submit([&] { ran++; });
    pool.waitIdle();
    // The ten dropped tasks added nothing; the 1 is the task submitted after the throw, which
    // shows that the worker is still there.
    EXPECT_EQ(ran, 1);
}

TEST(ForEachInOrder, TakesEveryResultInOrderWhateverTheJobs) {
    for (unsigned jobs : {1u, 2u, 8u}) {
        std::vector<std::size_t> taken;
        std::vector<std::thread::id> callerThreads;
        const auto caller = std::this_thread::get_id();
        forEachInOrder<std::string>(
            1000, jobs,
            [&](std::size_t i) {
                // Later items finish first now and then, so order must come from the taker.
                if (i % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
                // These are the items the last argument picks out (3, 13, 23 and so on), which
                // must be made on the calling thread even when there are workers.
                if (i % 10 == 3) {
                    EXPECT_EQ(std::this_thread::get_id(), caller);
                }
                return std::to_string(i);
            },
            [&](std::size_t i, std::string& made) {
                EXPECT_EQ(std::this_thread::get_id(), caller);
                EXPECT_EQ(made, std::to_string(i));
                taken.push_back(i);
            },
            [](std::size_t i) { return i % 10 == 3; });
        ASSERT_EQ(taken.size(), 1000u) << jobs << " jobs";
        for (std::size_t i = 0; i < taken.size(); ++i) ASSERT_EQ(taken[i], i);
    }
}

TEST(ForEachInOrder, AFailureComesBackAtItsTurnAfterTheItemsBeforeIt) {
    for (unsigned jobs : {1u, 4u}) {
        std::vector<std::size_t> taken;
        EXPECT_THROW(forEachInOrder<int>(
                         100, jobs,
                         [](std::size_t i) -> int {
                             if (i == 40) throw std::runtime_error("item 40");
                             return static_cast<int>(i);
                         },
                         [&](std::size_t i, int&) { taken.push_back(i); }),
                     std::runtime_error);
        // Items 0 to 39 are taken and item 40 throws at its turn. Workers may have made later
        // items by then, but those must not reach the taker.
        EXPECT_EQ(taken.size(), 40u) << jobs << " jobs";
    }
}

namespace {

TEST(ForEachInOrder, ResultsWaitingToBeTakenStayWithinTheWindow) {
    // The first item takes long: the workers go on only as far as the window allows.
    const unsigned jobs = 4;
    std::atomic<std::size_t> made{0};
    // A plain variable is enough, as the taker runs on the calling thread. Item i is taken after
    // items 0 to i are made, so made - i is at least 1 and cannot wrap.
    std::size_t mostAhead = 0;
    forEachInOrder<std::size_t>(
        2000, jobs,
        [&](std::size_t i) {
            if (i == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return ++made;
        },
        [&](std::size_t i, std::size_t&) { mostAhead = std::max(mostAhead, made.load() - i); });
    EXPECT_EQ(made, 2000u);
    // The window, plus one item that each worker may have in hand.
    EXPECT_LE(mostAhead, jobs * kResultsPerWorker + jobs);
    // A plain serial loop would stay at 1 and pass the upper limit, so this checks that the
    // workers did run ahead during the 50 milliseconds.
    EXPECT_GT(mostAhead, jobs * kResultsPerWorker / 2);
}

TEST(ForEachInOrder, ATakeThatThrowsStopsTheWorkers) {
    const unsigned jobs = 4;
    std::atomic<std::size_t> made{0};
    EXPECT_THROW(forEachInOrder<int>(
                     100000, jobs,
                     [&](std::size_t) {
                         ++made;
                         return 0;
                     },
                     [](std::size_t i, int&) {
                         if (i == 10) throw std::runtime_error("taken badly");
                     }),
                 std::runtime_error);
    // Items 0 to 10 make 11 taken, then come the window and one item in hand for each worker: far
    // fewer than the 100000 asked for.
    EXPECT_LE(made, 11 + jobs * kResultsPerWorker + jobs);
}

}  // namespace
