/* The fonts are TrueType with Unicode character maps, so no character map is ever made from glyph names. */
#include <freetype/config/ftoption.h>
#undef FT_CONFIG_OPTION_ADOBE_GLYPH_LIST
