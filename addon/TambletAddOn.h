// The add-on started as a program. Its constructor runs on the main thread before the loop
// starts and does all the work: the help alert, and the documentation page on request.
#ifndef ADDON_TAMBLET_ADD_ON_H
#define ADDON_TAMBLET_ADD_ON_H

#include <Application.h>

extern const char* const kAddOnSignature;

class TambletAddOn : public BApplication {
public:
	TambletAddOn();
};

#endif
