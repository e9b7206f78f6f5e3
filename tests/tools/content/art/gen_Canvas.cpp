// The content test builds the art generator too, for its table of required names.
#include "tools/content/art/Canvas.cpp"
