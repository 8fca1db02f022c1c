#pragma once
// Numbered PNG files written on a thread of their own: encoding a 1024x768 frame costs about as much
// as drawing it, and the next frame is drawn meanwhile. One frame at a time is with the writer, in
// one buffer kept for the whole sequence.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class PngSequence {
public:
    PngSequence() = default;
    ~PngSequence();  // waits for the frames already handed over
    PngSequence(const PngSequence&) = delete;
    PngSequence& operator=(const PngSequence&) = delete;

    // "0000000.png" for frame 0.
    static std::string fileName(std::int64_t index);

    // The first frame handed over is written under fileName(firstIndex): a part of a render keeps
    // the whole render's numbers.
    void start(const std::string& dir, int width, int height, std::int64_t firstIndex = 0);
    // Copies the frame (rows bottom-up) for the writer once it has written the one before. False
    // once a write has failed, with that failure's one-line reason.
    bool write(const unsigned char* rgba, std::string* error);
    // Waits until every frame handed over is written. False with the first failure's reason.
    bool finish(std::string* error);

    std::int64_t framesHandedOver() const { return next_; }
    // After finish(): the frames written, all of them before the first that failed.
    std::int64_t framesWritten() const { return firstFailed_ >= 0 ? firstFailed_ : next_; }

private:
    void run();

    std::string dir_;
    int width_ = 0;
    int height_ = 0;
    std::int64_t next_ = 0;
    std::int64_t firstIndex_ = 0;
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<unsigned char> pixels_;  // the frame with the writer
    std::int64_t pixelsIndex_ = 0;
    bool pending_ = false;  // pixels_ holds a frame not written yet
    bool stopping_ = false;
    std::string failure_;
    std::int64_t firstFailed_ = -1;
};
