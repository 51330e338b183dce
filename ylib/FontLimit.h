// Safe from any thread: works on the caller's own font copy.
#ifndef YLIB_FONT_LIMIT_H
#define YLIB_FONT_LIMIT_H

#include <Font.h>

// The widgets never show text larger than 12 points. Reduces the font to that size; true when
// it was larger.
bool LimitFontSize(BFont* font);

#endif
