// A stand-in for ffmpeg.exe in the Windows render tests (Debian has no Windows ffmpeg): it reads the
// picture from standard input and the sound from the file or pipe named by the second -i, as ffmpeg
// does, and writes what it received into the output file: "frames N samples M". FAKE_FFMPEG_MODE
// makes it misbehave: "stop-after:N" exits with status 1 and a message after N frames; "stall"
// stops reading after the first frame and never exits by itself; "silent" reads everything,
// writes nothing and exits 0.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string argumentAfter(int argc, char** argv, const char* name, int occurrence = 0) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0 && occurrence-- == 0) return argv[i + 1];
    return "";
}

// Reads everything from the handle; the byte count.
long long drain(HANDLE handle) {
    std::vector<char> buffer(1 << 16);
    long long total = 0;
    DWORD got = 0;
    while (ReadFile(handle, buffer.data(), DWORD(buffer.size()), &got, nullptr) && got > 0) total += got;
    return total;
}

// ffmpeg reads "file:NAME" as the file NAME, whatever NAME looks like.
std::string fileName(const std::string& argument) {
    return argument.rfind("file:", 0) == 0 ? argument.substr(5) : argument;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = std::getenv("FAKE_FFMPEG_MODE") != nullptr ? std::getenv("FAKE_FFMPEG_MODE") : "";
    int width = 0, height = 0;
    std::sscanf(argumentAfter(argc, argv, "-s").c_str(), "%dx%d", &width, &height);
    const int channels = std::atoi(argumentAfter(argc, argv, "-ac").c_str());
    const std::string soundName = fileName(argumentAfter(argc, argv, "-i", 1));
    const std::string output = fileName(argv[argc - 1]);
    if (width <= 0 || height <= 0 || channels <= 0 || soundName.empty()) {
        std::fprintf(stderr, "fake ffmpeg: unexpected arguments\n");
        return 2;
    }
    const long long frameBytes = 4LL * width * height;

    const HANDLE sound = CreateFileA(soundName.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (sound == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "fake ffmpeg: cannot open %s\n", soundName.c_str());
        return 1;
    }
    const HANDLE picture = GetStdHandle(STD_INPUT_HANDLE);

    if (mode == "stall") {
        std::vector<char> frame(static_cast<size_t>(frameBytes));
        DWORD got = 0;
        ReadFile(picture, frame.data(), DWORD(frame.size()), &got, nullptr);
        for (;;) Sleep(1000);
    }
    if (mode.rfind("stop-after:", 0) == 0) {
        const long long frames = std::atoll(mode.c_str() + 11);
        std::vector<char> buffer(1 << 16);
        long long total = 0;
        DWORD got = 0;
        while (total < frames * frameBytes && ReadFile(picture, buffer.data(), DWORD(buffer.size()), &got, nullptr) &&
               got > 0)
            total += got;
        std::fprintf(stderr, "fake ffmpeg: stopping after %lld frames\n", frames);
        return 1;
    }

    long long soundBytes = 0;
    std::thread soundReader([&] { soundBytes = drain(sound); });
    const long long pictureBytes = drain(picture);
    soundReader.join();
    CloseHandle(sound);
    if (mode == "silent") return 0;

    std::FILE* file = std::fopen(output.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "fake ffmpeg: cannot write %s\n", output.c_str());
        return 1;
    }
    std::fprintf(file, "frames %lld rest %lld samples %lld\n", pictureBytes / frameBytes, pictureBytes % frameBytes,
                 soundBytes / (4LL * channels));
    std::fclose(file);
    return 0;
}
