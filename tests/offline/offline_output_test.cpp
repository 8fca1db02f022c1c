// Frames and their sound on a disk that fills up: whichever file fails first, what stays is the
// frames written whole and the sound up to the end of the last of them.
#include "offline/offline_output.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/running_program.h"
#include "support/scratch_dir.h"

TEST(OfflineOutput, AFullDiskKeepsWholeFramesWithTheirSoundWhicheverFileFailsFirst) {
    if (geteuid() != 0) GTEST_SKIP() << "a small full file system needs a tmpfs mount, which needs root";
    constexpr int kSoundPerFrame = 441;
    const struct {
        const char* what;
        bool noisyFrames;  // frames that do not compress fill the disk before the sound does
        const char* failing;
    } cases[] = {
        {"the frames fill it", true, ".png: No space left on device"},
        {"the sound fills it", false, "sound.wav: No space left on device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const std::string mountPoint = dir.file("small-disk");
        std::filesystem::create_directory(mountPoint);
        if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=1m") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        const std::string frames = mountPoint + "/frames";

        VideoFormat format;
        format.width = 320;
        format.height = 240;
        format.fps = 10;
        OfflineOutput output;
        std::string error;
        ASSERT_TRUE(output.open(OfflineOutputKind::Frames, frames, format, &error)) << error;
        std::vector<unsigned char> pixels(size_t(format.width) * format.height * 4, 200);
        std::vector<float> sound(size_t(kSoundPerFrame) * 2 * (c.noisyFrames ? 1 : 20), 0.25f);
        // As the renderer does: a frame, then the sound up to the next frame's start.
        unsigned seed = 3;
        bool ok = true;
        for (int i = 0; ok && i < 200; ++i) {
            if (c.noisyFrames)
                for (unsigned char& v : pixels) v = (unsigned char)((seed = seed * 1103515245u + 12345u) >> 16);
            ok = output.writeFrame(pixels.data(), &error) &&
                 output.writeSound(sound.data(), std::int64_t(sound.size() / 2), &error);
        }
        if (ok) ok = output.finish(&error);
        ASSERT_FALSE(ok);
        EXPECT_NE(error.find(c.failing), std::string::npos) << error;
        std::string kept;
        output.abandon(&kept);

        int whole = 0;
        while (fileExists(frames + "/" + OfflineOutput::frameFileName(whole))) ++whole;
        const std::uintmax_t soundBytes = std::filesystem::file_size(frames + "/sound.wav");
        int entries = 0;
        for (const auto& entry : std::filesystem::directory_iterator(frames)) entries += entry.exists() ? 1 : 0;
        umount2(mountPoint.c_str(), MNT_DETACH);

        EXPECT_GT(whole, 0);
        EXPECT_EQ(kept, "the first " + std::to_string(whole) + " frames and their sound are kept in " + frames +
                            " (remove them, or render again into another folder)");
        const std::uintmax_t perFrame = sound.size() * 2;
        EXPECT_EQ(soundBytes, 44 + whole * perFrame);
        EXPECT_EQ(entries, whole + 1) << "no temporary files left";
    }
}
