#pragma once
#include "shell/Paths.h"

#include <cstdint>
#include <string>

// One entry of the free-play list; it remembers the mod folder that was current when it was made.
struct SongMetadata {
    std::string songName;
    int week = 0;
    std::string songCharacter;
    int32_t color = int32_t(0xFF9271FD);
    std::string folder;

    SongMetadata(std::string song, int week, std::string songCharacter, int32_t color)
        : songName(std::move(song)), week(week), songCharacter(std::move(songCharacter)), color(color),
          folder(Paths::currentModDirectory) {}
};
