#pragma once
// The busy and ready pictures of the wireless window (GIF resources 144 and 145): a rounded track
// of 140 x 16 pixels. Busy: a bar sweeps across the track in 20 frames of 50 ms, one second a
// sweep, endlessly; after the first frame each frame repaints only the 22 or 23 pixels wide patch
// where the bar left and arrived. Ready: the track filled, one still frame.

#include <cstdint>
#include <vector>

namespace pictures {

constexpr int kBusyWidth = 140;
constexpr int kBusyHeight = 16;
constexpr int kBusyFrames = 20;
constexpr int kBusyDelay = 5;  // hundredths of a second

std::vector<std::uint8_t> MakeBusyGif();
std::vector<std::uint8_t> MakeReadyGif();

}  // namespace pictures
