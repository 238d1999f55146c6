#include "app/qt/side_thread.h"

#include <sched.h>

#include <memory>
#include <system_error>
#include <utility>

namespace tamsel {

namespace {

struct Start {
    std::function<void()> work;
    cpu_set_t cores; ///< every core the process may use
    bool restore = false;
};

void* run(void* argument) {
    const std::unique_ptr<Start> start(static_cast<Start*>(argument));
    // Started where it was queued: from here on it may be moved to any core, the caller's too.
    if (start->restore)
        pthread_setaffinity_np(pthread_self(), sizeof start->cores, &start->cores);
    start->work();
    return nullptr;
}

} // namespace

SideThread::SideThread(std::function<void()> work) {
    auto start = std::make_unique<Start>();
    start->work = std::move(work);
    pthread_attr_t attributes;
    if (const int error = pthread_attr_init(&attributes); error != 0)
        throw std::system_error(error, std::generic_category(), "pthread_attr_init");
    CPU_ZERO(&start->cores);
    const int here = sched_getcpu();
    if (sched_getaffinity(0, sizeof start->cores, &start->cores) == 0 && here >= 0 &&
        here < CPU_SETSIZE && CPU_ISSET(here, &start->cores) && CPU_COUNT(&start->cores) > 1) {
        cpu_set_t others = start->cores;
        CPU_CLR(here, &others);
        start->restore = pthread_attr_setaffinity_np(&attributes, sizeof others, &others) == 0;
    }
    int error = pthread_create(&thread_, &attributes, run, start.get());
    if (error != 0 && start->restore) {
        // The other cores could not be asked for (a changed cpuset, say): anywhere then.
        start->restore = false;
        pthread_attr_destroy(&attributes);
        pthread_attr_init(&attributes);
        error = pthread_create(&thread_, &attributes, run, start.get());
    }
    pthread_attr_destroy(&attributes);
    if (error != 0)
        throw std::system_error(error, std::generic_category(), "pthread_create");
    start.release(); // the thread owns it now
    running_ = true;
}

SideThread::~SideThread() {
    join();
}

SideThread::SideThread(SideThread&& other) noexcept
    : thread_(other.thread_), running_(std::exchange(other.running_, false)) {}

SideThread& SideThread::operator=(SideThread&& other) noexcept {
    if (this != &other) {
        join();
        thread_ = other.thread_;
        running_ = std::exchange(other.running_, false);
    }
    return *this;
}

void SideThread::join() {
    if (running_) {
        pthread_join(thread_, nullptr);
        running_ = false;
    }
}

} // namespace tamsel
