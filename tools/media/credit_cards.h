#pragma once
// The sample pictures: short white texts on black ("credit cards"). The demo multiplies the scene by one
// minus the picture, so the letters darken it and the black stays invisible.
#include <string>
#include <vector>

struct CardLine {
    std::string text;
    double height;  // share of the card's height the line may fill (0..1)
};

struct CardSpec {
    std::string fileName;  // e.g. "code.jpg"
    int width;
    int height;
    std::vector<CardLine> lines;  // stacked and centred, each as large as fits
    bool frame = false;           // a thin white border
};

// The seven cards of the data folder, one for each of the demo's kPictureFiles.
std::vector<CardSpec> sampleCards();

// Renders a card as RGB bytes (grey: r = g = b), top row first. The font is DejaVu Sans Bold, found
// through fontconfig; fontPath, when not empty, names the font file instead. Returns false with a
// one-line reason in *error when no font can be loaded.
bool renderCard(const CardSpec& card, const std::string& fontPath, std::vector<unsigned char>* rgb, std::string* error);

// The file fontconfig picks for "DejaVu Sans:bold"; empty when it knows no font at all.
std::string findCardFont();
