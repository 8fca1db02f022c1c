/*
 * Passes frames from the drawing thread to one worker thread that encodes them as PNG files.
 * pixels_ is a single slot: write() waits for it to empty, fills it and sets pending_, and run()
 * encodes it and clears the flag, each side waking the other through changed_. The first failure
 * stays in failure_ and makes later write() and finish() calls return false until start() clears
 * it.
 */
#include "io/png_sequence.h"

#include <cstdio>

#include "io/png_writer.h"

PngSequence::~PngSequence() {
    std::string ignored;
    finish(&ignored);
}

std::string PngSequence::fileName(std::int64_t index) {
    char name[32];
    std::snprintf(name, sizeof name, "%07lld.png", (long long)index);
    return name;
}

void PngSequence::start(const std::string& dir, int width, int height, std::int64_t firstIndex) {
    std::string ignored;
    // An earlier worker has to be joined first: assigning to a std::thread that is still joinable
    // ends the program.
    finish(&ignored);
    dir_ = dir;
    width_ = width;
    height_ = height;
    next_ = 0;
    firstIndex_ = firstIndex;
    stopping_ = false;
    failure_.clear();
    firstFailed_ = -1;
    worker_ = std::thread(&PngSequence::run, this);
}

bool PngSequence::write(const unsigned char* rgba, std::string* error) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return !pending_ || !failure_.empty(); });
    if (!failure_.empty()) {
        *error = failure_;
        return false;
    }
    // The writer is idle until pending_ is set, so the buffer is this thread's meanwhile.
    lock.unlock();
    pixels_.assign(rgba, rgba + size_t(width_) * size_t(height_) * 4);
    lock.lock();
    pixelsIndex_ = next_++;
    pending_ = true;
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
    // No lock is needed here, as the join has already made the worker's last changes visible.
    if (failure_.empty()) return true;
    *error = failure_;
    return false;
}

void PngSequence::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return pending_ || stopping_; });
        // Stopping counts only once the slot is empty, so a frame handed over just before finish()
        // is still written.
        if (!pending_) return;
        const std::int64_t index = pixelsIndex_;
        const bool failedBefore = !failure_.empty();
        lock.unlock();
        std::string error;
        const bool ok =
            failedBefore || writePng(dir_ + "/" + fileName(firstIndex_ + index), pixels_.data(), width_, height_, true, &error);
        lock.lock();
        if (!ok && !failedBefore) {
            failure_ = error;
            // Counted from 0 whatever firstIndex_ is, so it equals the number written before: a
            // failure on the third frame stores 2.
            firstFailed_ = index;
        }
        pending_ = false;
        changed_.notify_all();
    }
}
