#pragma once
#include "engine/gfx/Image.h"

#include <string>
#include <vector>

namespace talvi {

// Pictures decoded ahead of need on a few worker threads of the engine's own (at most four, started
// at the first request, each decoding one file at a time). A screen that knows the files it is about
// to load asks for them first; loadImageFile then takes the decoded picture, or the reason it could not
// be decoded, where it would have decoded on the calling thread, so what a caller sees and when it is
// reported stay the same. Only file bytes are decoded here: nothing touches the renderer or the game.
// A request the caller reaches before a worker does is decoded by the caller; a file whose size or
// time changed since the request is decoded again. Requests nobody took go with dropPrefetchedImages.
// Largest pictures first: the longest decode starts soonest.
void prefetchImageFiles(const std::vector<std::string>& paths);
// The prefetched result for exactly this path (waiting while a worker decodes it); false when the path
// was not requested, or was dropped or changed since.
bool takePrefetchedImage(const std::string& path, Image& image, std::string* error);
void dropPrefetchedImages();
// Requests not taken nor dropped yet.
size_t prefetchedImageCount();

} // namespace talvi
