#include "vlc/VlcNativePlayer.h"

VlcNativePlayer::VlcNativePlayer(const std::vector<std::string>&) {}
VlcNativePlayer::~VlcNativePlayer() = default;
