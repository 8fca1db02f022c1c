#pragma once
// Small hostile files found by fuzzing, rebuilt at test time from files the real encoders write.
#include <string>
#include <vector>

// 923 bytes of a 48 kHz song whose LAME/Xing header claims 2^31 - 1 frames: taking that claim at
// its word while resampling to 44.1 kHz froze the start-up for tens of seconds.
std::vector<unsigned char> songClaimingAbsurdLength();

// A small real JPEG whose frame header is changed to claim side x side pixels (16384 once cost
// 2.9 GB and 18 s to decode).
std::vector<unsigned char> jpegClaimingSide(int side);
