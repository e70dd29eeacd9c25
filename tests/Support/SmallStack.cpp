/*
 * Runs a callable on a new thread with a chosen stack size and waits for it to end. The callable
 * and any exception it throws pass between the threads through a Job on the caller's stack.
 */
#include "Support/SmallStack.hpp"

#include <pthread.h>

#include <exception>
#include <stdexcept>

namespace tarnwick::testing {

namespace {

// Lives on the caller's stack; the caller joins the thread before returning, so the pointer stays
// valid for the whole run.
struct Job {
    const std::function<void()>* f;
    std::exception_ptr failure;
};

void* runJob(void* argument) {
    Job& job = *static_cast<Job*>(argument);
    try {
        (*job.f)();
    } catch (...) {
        // An exception cannot leave the thread function, so it is kept here and thrown again on
        // the caller's thread.
        job.failure = std::current_exception();
    }
    return nullptr;
}

} // namespace

void runOnSmallStack(std::size_t bytes, const std::function<void()>& f) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    if (pthread_attr_setstacksize(&attributes, bytes) != 0) {
        // The attributes are released on every path, including this refusal.
        pthread_attr_destroy(&attributes);
        throw std::runtime_error("runOnSmallStack: stack size refused");
    }
    Job job{&f, nullptr};
    pthread_t thread;
    const int started = pthread_create(&thread, &attributes, runJob, &job);
    pthread_attr_destroy(&attributes);
    if (started != 0) {
        throw std::runtime_error("runOnSmallStack: thread not started");
    }
    pthread_join(thread, nullptr);
    if (job.failure) {
        std::rethrow_exception(job.failure);
    }
}

} // namespace tarnwick::testing
