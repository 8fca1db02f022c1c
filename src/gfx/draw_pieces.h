#pragma once
// Counts the boxes' faces sent to GL and calls a handler each time a piece's worth has gone: a driver
// that holds a whole frame's triangles until it ends (platform/draw_submission) is handed them piece
// by piece instead.
#include <cstddef>

constexpr int kFacesPerPiece = 250;

// Called each time kFacesPerPiece faces or more have been sent since the last call, between
// glBegin/glEnd pairs; null (the default): nothing.
void setPieceDrawnHandler(void (*handler)());

// Counts faces just sent (after their glEnd or draw call).
void facesDrawn(std::size_t count);
