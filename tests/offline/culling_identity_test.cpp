// Skipping the boxes that lie wholly outside the view changes no pixel: whole renders of both effects
// with and without it give the same frames, byte for byte.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "effects/scene_common.h"
#include "effects/strands/strands.h"
#include "gfx/box.h"
#include "offline/offline_output.h"
#include "offline/offline_render.h"
#include "support/media_folder.h"
#include "support/scratch_dir.h"

namespace {
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Renders the whole demo into dir in a child process (a run's set-up exists once per process), with
// the culling as given; the child leaves the number of boxes it skipped in dir/skipped and the number
// of outlined strands in dir/outlined.
bool renderInChild(const std::string& media, const std::string& dir, bool culling, std::uint32_t seed, int samples) {
    const pid_t pid = fork();
    if (pid == 0) {
        boxCullingEnabled = culling;
        boxBatchingEnabled = culling;
        OfflineJob job;
        job.output = OfflineOutputKind::Frames;
        job.path = dir;
        job.width = 160;
        job.height = 120;
        job.fps = 3;
        job.samples = samples;
        job.seed = seed;
        job.dataDir = media;
        job.showProgress = false;
        const OfflineResult r = renderOffline(job);
        std::ofstream(dir + "/skipped") << boxesSkippedOutsideView();
        int outlined = 0;
        for (int i = 0; i < strandCount; ++i) outlined += strands[i]->outline ? 1 : 0;
        std::ofstream(dir + "/outlined") << outlined;
        std::_Exit(r.status);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
}  // namespace

TEST(CullingIdentity, WholeRendersOfBothEffectsAreByteIdenticalWithAndWithoutCulling) {
    ScratchDir scratch;
    const std::string media = scratch.file("media");
    ASSERT_EQ(mkdir(media.c_str(), 0755), 0);
    MediaFolderOptions songs;
    songs.songSeconds = 12.0;
    std::string error;
    ASSERT_TRUE(writeMediaFolder(media, songs, &error)) << error;

    // Seeds whose structure has outlined strands (lit with the normal the box before them left), one
    // in each layout, with and without multisampling.
    const struct {
        std::uint32_t seed;
        int samples;
    } runs[] = {{2039, 0}, {2033, 4}};
    for (const auto& run : runs) {
        const int samples = run.samples;
        const std::string plain = scratch.file("plain" + std::to_string(samples));
        const std::string culled = scratch.file("culled" + std::to_string(samples));
        ASSERT_TRUE(renderInChild(media, plain, false, run.seed, samples));
        ASSERT_TRUE(renderInChild(media, culled, true, run.seed, samples));
        EXPECT_EQ(fileBytes(plain + "/skipped"), "0");
        EXPECT_NE(fileBytes(culled + "/outlined"), "0");
        EXPECT_GT(std::stol(fileBytes(culled + "/skipped")), 1000) << "the camera shots leave boxes outside the view";

        int frames = 0;
        for (;; ++frames) {
            const std::string name = OfflineOutput::frameFileName(frames);
            const std::string a = fileBytes(plain + "/" + name);
            if (a.empty()) break;
            EXPECT_TRUE(a == fileBytes(culled + "/" + name)) << samples << " samples: frame " << frames << " differs";
        }
        EXPECT_GT(frames, 70) << "both effects are rendered whole";
        EXPECT_TRUE(fileBytes(culled + "/" + OfflineOutput::frameFileName(frames)).empty());
    }
}
