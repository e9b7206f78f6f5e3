// The audio share of the table of required names.
#include "tools/content/audio/Required.cpp"
