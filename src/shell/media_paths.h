#pragma once
// The demo's media: the one list of their file names, and the folder they live in (./data unless
// --data says otherwise). Tools and tests that write a data folder take the names from here too.
#include <string>

// The songs: "N.mp3" for song index 0..10 (1.mp3 .. 11.mp3). A run plays two of them.
constexpr int kSongFileCount = 11;
std::string songFileName(int songIndex);

// The pictures: three titles (a run shows one of them), the logo and the code, music and party
// credits.
constexpr int kTitlePictureCount = 3;
inline constexpr const char* kTitlePictures[kTitlePictureCount] = {"title1.jpg", "title2.jpg", "title3.jpg"};
inline constexpr const char* kLogoPicture = "halcyone.jpg";
inline constexpr const char* kCodePicture = "code.jpg";
inline constexpr const char* kMusicPicture = "music.jpg";
inline constexpr const char* kPartyPicture = "party.jpg";
// All seven, titles first.
constexpr int kPictureCount = 7;
inline constexpr const char* kPictureFiles[kPictureCount] = {
    kTitlePictures[0], kTitlePictures[1], kTitlePictures[2], kLogoPicture, kCodePicture, kMusicPicture, kPartyPicture};

void setDataDir(const std::string& dir);
const std::string& dataDir();

// dataDir()/name
std::string mediaPath(const char* name);
// dataDir()/songFileName(songIndex)
std::string songPath(int songIndex);
