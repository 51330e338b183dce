/*
 * Supplies defaults for a saver to override: the hooks do nothing, and starting and the init check
 * succeed. The only state is the tick size and loop counts, which the setters sanitise before
 * storing.
 */
#include "ScreenSaver.h"


BScreenSaver::BScreenSaver(BMessage*, image_id)
	:
	fTickSize(kDefaultTickSize),
	fLoopOnCount(0),
	fLoopOffCount(0)
{
}


BScreenSaver::~BScreenSaver()
{
}


void
BScreenSaver::StartConfig(BView*)
{
}


void
BScreenSaver::StopConfig()
{
}


status_t
BScreenSaver::StartSaver(BView*, bool)
{
	return B_OK;
}


void
BScreenSaver::StopSaver()
{
}


void
BScreenSaver::Draw(BView*, int32)
{
}


void
BScreenSaver::DirectConnected(direct_buffer_info*)
{
}


void
BScreenSaver::DirectDraw(int32)
{
}


void
BScreenSaver::SupplyInfo(BMessage*) const
{
}


void
BScreenSaver::ModulesChanged(const BMessage*)
{
}


status_t
BScreenSaver::SaveState(BMessage*) const
{
	// Fails unless overridden, as nothing was written to the message.
	return B_ERROR;
}


status_t
BScreenSaver::InitCheck()
{
	return B_OK;
}


void
BScreenSaver::SetTickSize(bigtime_t tickSize)
{
	// Zero or a negative size selects the default instead.
	fTickSize = tickSize > 0 ? tickSize : kDefaultTickSize;
}


bigtime_t
BScreenSaver::TickSize() const
{
	return fTickSize;
}


void
BScreenSaver::SetLoop(int32 onCount, int32 offCount)
{
	// Negative counts become 0, the initial value: (-3, 10) stores 0 and 10.
	fLoopOnCount = onCount > 0 ? onCount : 0;
	fLoopOffCount = offCount > 0 ? offCount : 0;
}


int32
BScreenSaver::LoopOnCount() const
{
	return fLoopOnCount;
}


int32
BScreenSaver::LoopOffCount() const
{
	return fLoopOffCount;
}
