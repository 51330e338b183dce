// The add-on's file started as a program: it only shows its help alert.
#include "TambletAddOn.h"

int main()
{
	TambletAddOn* addOn = new TambletAddOn();
	addOn->Run();
	delete addOn;
	return 0;
}
