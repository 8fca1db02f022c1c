#pragma once
// The last part of what a child program writes on its standard error, kept in memory as it comes:
// a child that writes without end costs a fixed amount here, and keeping it needs no file.
#include <cstddef>
#include <mutex>
#include <string>

class ErrorTail {
public:
    // Enough for the last few lines of a program's complaint.
    static constexpr std::size_t kBytes = 4096;

    void append(const char* bytes, std::size_t count) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (count >= kBytes) {
            text_.assign(bytes + count - kBytes, kBytes);
            return;
        }
        text_.append(bytes, count);
        if (text_.size() > kBytes) text_.erase(0, text_.size() - kBytes);
    }

    std::string text() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return text_;
    }

private:
    mutable std::mutex mutex_;
    std::string text_;
};

// The last line of such a tail, without its line break: a child's one-line reason.
inline std::string lastLineOf(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const std::size_t newline = text.find_last_of('\n');
    return newline == std::string::npos ? text : text.substr(newline + 1);
}
