#pragma once
#include <string>

namespace content::audio {

// Text of one of the story files listed by storyPaths(); throws for an unknown path.
std::string storyText(const std::string& path);

} // namespace content::audio
