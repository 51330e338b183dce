/*
 * Caps a font in place: size 14 becomes 12, while 12 or 10 stays.
 */
#include "FontLimit.h"

namespace {

const float kLargestFontSize = 12;

}


bool
LimitFontSize(BFont* font)
{
	if (font->Size() <= kLargestFontSize)
		return false;
	font->SetSize(kLargestFontSize);
	return true;
}
