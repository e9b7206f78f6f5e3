#include "vlc/VlcBitmap.h"

#include "vlc/VlcNativePlayer.h"

std::vector<std::string> VlcBitmap::instanceArguments;

VlcBitmap::VlcBitmap() = default;
VlcBitmap::~VlcBitmap() = default;
