#pragma once
// The objects shared by the whole run, created by the start-up sequence and (but for the audio)
// kept until the process ends.

class Sound;
class Track;
class CameraPathSet;
class Texture;

extern Sound* soundSystem;
extern Track* tracks;  // two songs
extern CameraPathSet* cameraRig;
extern Texture* titleImage;
extern Texture* logoImage;
extern Texture* codeImage;
extern Texture* musicImage;
extern Texture* partyImage;
extern float clearColour[4];
extern bool debugOverlay;
