#include "io/png_sequence.h"

#include <cstdio>

#include "io/png_writer.h"

namespace {
constexpr size_t kWaiting = 2;
}

PngSequence::~PngSequence() {
    std::string ignored;
    finish(&ignored);
}

std::string PngSequence::fileName(std::int64_t index) {
    char name[32];
    std::snprintf(name, sizeof name, "%07lld.png", (long long)index);
    return name;
}

void PngSequence::start(const std::string& dir, int width, int height) {
    std::string ignored;
    finish(&ignored);
    dir_ = dir;
    width_ = width;
    height_ = height;
    next_ = 0;
    stopping_ = false;
    failure_.clear();
    firstFailed_ = -1;
    worker_ = std::thread(&PngSequence::run, this);
}

bool PngSequence::write(const unsigned char* rgba, std::string* error) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return queue_.size() < kWaiting || !failure_.empty(); });
    if (!failure_.empty()) {
        *error = failure_;
        return false;
    }
    Job job;
    job.index = next_++;
    if (!spare_.empty()) {
        job.pixels = std::move(spare_.back());
        spare_.pop_back();
    }
    lock.unlock();
    job.pixels.assign(rgba, rgba + size_t(width_) * size_t(height_) * 4);
    lock.lock();
    queue_.push_back(std::move(job));
    changed_.notify_all();
    return true;
}

bool PngSequence::finish(std::string* error) {
    if (worker_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            changed_.notify_all();
        }
        worker_.join();
    }
    if (failure_.empty()) return true;
    *error = failure_;
    return false;
}

void PngSequence::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return !queue_.empty() || stopping_; });
        if (queue_.empty()) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        const bool failedBefore = !failure_.empty();
        lock.unlock();
        std::string error;
        const bool ok = failedBefore ||
                        writePng(dir_ + "/" + fileName(job.index), job.pixels.data(), width_, height_, true, &error);
        lock.lock();
        if (!ok && !failedBefore) {
            failure_ = error;
            firstFailed_ = job.index;
        }
        spare_.push_back(std::move(job.pixels));
        changed_.notify_all();
    }
}
