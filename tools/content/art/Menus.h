#pragma once
// Names shared between the menu art and the data files that point at it.
#include <string>
#include <vector>

namespace content::art {

// Icons under images/credits/ that the credits rows name.
std::vector<std::string> creditIconNames();
// Editor widget images under assets/flixel/flixel-ui/img/.
std::vector<std::string> widgetImages();

} // namespace content::art
