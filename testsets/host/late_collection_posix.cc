/*
 * Children handed over pass through a locked queue to one detached thread, started by the first
 * hand-over, which waits for them one at a time in the order they came.
 */
#include "testsets/host/late_collection.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "testsets/host/process_wait.h"

namespace {

struct Collection {
  std::mutex lock;
  std::condition_variable handed;
  std::deque<pid_t> children;
};

// Never destroyed: its thread may still wait while the tool exits.
Collection& collection() {
  static Collection* const made = [] {
    auto* collection = new Collection;
    std::thread([collection] {
      for (;;) {
        pid_t pid;
        {
          std::unique_lock<std::mutex> hold(collection->lock);
          collection->handed.wait(hold, [collection] { return !collection->children.empty(); });
          pid = collection->children.front();
          collection->children.pop_front();
        }
        // The lock is already released here, so collect_later is not held up while a child is slow
        // to end; those queued behind it wait their turn, and the status is dropped.
        int status = 0;
        wait_for_exit(pid, &status);
      }
    }).detach();
    return collection;
  }();
  return *made;
}

}  // namespace

void collect_later(pid_t pid) {
  Collection& children = collection();
  {
    std::lock_guard<std::mutex> hold(children.lock);
    children.children.push_back(pid);
  }
  children.handed.notify_one();
}
