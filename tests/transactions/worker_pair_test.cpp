// SPDX-License-Identifier: GPL-3.0-or-later
#include "transactions/worker_pair.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

namespace {

// A load of many slices runs every slice's two jobs on the same two threads,
// and each round is over, both jobs done, when Wait returns.
TEST(WorkerPairTest, ManyRoundsRunOnTheSameTwoThreads) {
  std::mutex mutex;
  std::set<std::thread::id> threads;
  std::atomic<int> done{0};
  WorkerPair workers;
  for (int round = 1; round <= 200; ++round) {
    const auto job = [&] {
      {
        const std::lock_guard lock(mutex);
        threads.insert(std::this_thread::get_id());
      }
      ++done;
    };
    workers.Run(job, job);
    workers.Wait();
    ASSERT_EQ(done, 2 * round);
  }
  EXPECT_EQ(threads.size(), 2u);
  EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

TEST(WorkerPairTest, EndingWaitsForTheRoundUnderWay) {
  std::atomic<int> done{0};
  {
    WorkerPair workers;
    workers.Run([&] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); ++done; }, [&] { ++done; });
  }
  EXPECT_EQ(done, 2);
}

}  // namespace
