// The pack test builds the art generator too, for its share of the table of required names.
#include "tools/content/art/Characters.cpp"
