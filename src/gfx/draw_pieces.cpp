#include "gfx/draw_pieces.h"

namespace {
void (*pieceDrawn)() = nullptr;
// Faces sent since the handler was last called: short runs (a change of blending, one drifting box)
// are handed on together with those after them.
std::size_t facesNotHandedOn = 0;
}  // namespace

void setPieceDrawnHandler(void (*handler)()) { pieceDrawn = handler; }

void facesDrawn(std::size_t count) {
    facesNotHandedOn += count;
    if (facesNotHandedOn < std::size_t(kFacesPerPiece)) return;
    facesNotHandedOn = 0;
    if (pieceDrawn != nullptr) pieceDrawn();
}
