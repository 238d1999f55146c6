#pragma once

#include <functional>

#include <pthread.h>

namespace tamsel {

/// A thread for work done beside the calling thread, which starts on another core than its
/// caller's.
///
/// A new thread is queued where the scheduler likes, and on a machine of few cores that is
/// mostly the core of the thread that made it; there it waits for its first time slice for as
/// long as the maker goes on working. On two cores that wait is 2–5 ms, longer than much of the
/// work a short program hands to a second thread. A SideThread is queued on one of the other
/// cores the process may use (when there is one) and, once it runs, may move to any of them
/// again, as any thread.
///
/// Like std::jthread it joins when destroyed; like std::thread it throws std::system_error when
/// no thread can be made.
class SideThread {
  public:
    SideThread() = default;
    explicit SideThread(std::function<void()> work);
    ~SideThread();
    SideThread(SideThread&& other) noexcept;
    SideThread& operator=(SideThread&& other) noexcept;
    SideThread(const SideThread&) = delete;
    SideThread& operator=(const SideThread&) = delete;

    [[nodiscard]] bool joinable() const { return running_; }
    void join();

  private:
    pthread_t thread_{};
    bool running_ = false;
};

} // namespace tamsel
