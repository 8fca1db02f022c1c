#pragma once
// What a stretch of immediate-mode drawing sent to a real GL context, caught with GL feedback mode:
// each primitive's kind and its vertices in window coordinates with their colours. Needs a current
// context (openTestGL); the matrices and viewport in effect decide the coordinates.
#include <functional>
#include <vector>

struct FeedbackVertex {
    float x, y, z;
    float r, g, b, a;
};

struct FeedbackPrimitive {
    bool polygon = false;  // else a line segment
    std::vector<FeedbackVertex> vertices;
};

// Runs draw() in feedback mode (lighting, culling and texturing as the caller left them) and
// returns what reached the rasteriser. Polygons may come back split into triangles.
std::vector<FeedbackPrimitive> captureFeedback(const std::function<void()>& draw);

// The number of filled primitives (a quad may count as two triangles).
int countPolygons(const std::vector<FeedbackPrimitive>& primitives);
