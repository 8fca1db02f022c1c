#include <GL/gl.h>
#include <gtest/gtest.h>

#include "gfx/quad.h"
#include "gfx/quad_batch.h"
#include "support/gl_frame.h"

namespace {
int piecesHandedOn = 0;
void countPiece() { ++piecesHandedOn; }

Vec3 kCorners[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
}  // namespace

// Short runs (a blending change every 40 quads, as fading boxes make) are handed on together, once a
// piece's worth is drawn; a long run is drawn in pieces as it grows; what is left waits for the next.
TEST(QuadBatch, HandsOnAPieceForEveryPieceWorthOfQuadsDrawn) {
    std::string error;
    ASSERT_TRUE(openTestGL(64, 64, &error)) << error;
    const Quad quad(&kCorners[0], &kCorners[1], &kCorners[2], &kCorners[3], Vec3(0.2f, 0.4f, 0.6f));
    QuadBatch batch;
    setPieceDrawnHandler(countPiece);
    struct Case {
        const char* what;
        int quads;
        int runLength;  // quads between blending changes
        int pieces;
    };
    const Case cases[] = {
        {"short runs", kFacesPerPiece * 2 + 30, 40, 2},
        {"one long run", kFacesPerPiece * 3 + 10, kFacesPerPiece * 10, 3},
        {"less than a piece", kFacesPerPiece / 2, 10, 0},
    };
    for (const Case& c : cases) {
        piecesHandedOn = 0;
        for (int i = 0; i < c.quads; ++i) {
            const bool blend = (i / c.runLength) % 2 == 1;
            if (!batch.empty() && blend != batch.blending()) batch.flush();
            batch.add(quad, 0.5f, blend);
        }
        batch.flush();
        EXPECT_EQ(piecesHandedOn, c.pieces) << c.what;
        // What a piece leaves over is counted with the next case's quads: start each case afresh.
        for (int i = 0; i < kFacesPerPiece; ++i) batch.add(quad, 0.5f, false);
        batch.flush();
    }
    setPieceDrawnHandler(nullptr);
}
