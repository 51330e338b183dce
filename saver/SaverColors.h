// Constant colours of the module's panel and About alert.
#ifndef SAVER_SAVER_COLORS_H
#define SAVER_SAVER_COLORS_H

#include <GraphicsDefs.h>

inline constexpr rgb_color redCol = {220, 0, 70, 255};
inline constexpr rgb_color blueCol = {0, 90, 130, 255};

#endif
