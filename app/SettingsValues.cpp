#include "SettingsValues.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <Message.h>
#include <TypeConstants.h>

#include "SettingsKeys.h"

namespace {

bool
Within(float value)
{
	return std::isfinite(value) && std::fabs(value) <= SettingsValues::kMaxCoordinate;
}

}


void
SettingsValues::Check(BMessage* store)
{
	CheckFrame(store);
	// A history cut first leaves the strings check little to read.
	CheckHistoryLength(store);
	CheckStrings(store);
}


bool
SettingsValues::UsableFrame(BRect frame)
{
	// The size is tested apart from the edges: left -20000 and right 20000 each pass, but the
	// width of 40000 does not.
	return Within(frame.left) && Within(frame.top) && Within(frame.right)
		&& Within(frame.bottom) && frame.left <= frame.right && frame.top <= frame.bottom
		&& frame.Width() <= kMaxCoordinate && frame.Height() <= kMaxCoordinate;
}


void
SettingsValues::CheckFrame(BMessage* store)
{
	BRect frame;
	if (store->FindRect(SettingsKeys::kFrame, &frame) != B_OK || UsableFrame(frame))
		return;
	store->RemoveName(SettingsKeys::kFrame);
	std::fprintf(stderr, "Settings: \"%s\" is no usable window frame, using the default frame.\n",
		SettingsKeys::kFrame);
}


void
SettingsValues::CheckStrings(BMessage* store)
{
	char* name;
	type_code type;
	int32 count;
	// Names are copied before anything is removed, because removing a name's last value drops the
	// name and would shift the index of this walk.
	std::vector<std::string> names;
	for (int32 index = 0; store->GetInfo(B_STRING_TYPE, index, &name, &type, &count) == B_OK;
		index++)
		names.push_back(name);
	for (const std::string& each : names) {
		const void* value;
		ssize_t size;
		// The index stays put after a removal, as the next value moves into the gap.
		for (int32 index = 0;
			store->FindData(each.c_str(), B_STRING_TYPE, index, &value, &size) == B_OK;) {
			if (size <= kMaxStringLength) {
				index++;
				continue;
			}
			store->RemoveData(each.c_str(), index);
			std::fprintf(stderr, "Settings: a value of \"%s\" is longer than %d bytes and is "
				"not used.\n", each.c_str(), int(kMaxStringLength));
		}
	}
}


// The history is cut to the maximum it is kept at anyway, so a huge list costs nothing at start.
void
SettingsValues::CheckHistoryLength(BMessage* store)
{
	int32 maximum = SettingsKeys::kDefaultMaxHistory;
	store->FindInt32(SettingsKeys::kMaxHistory, &maximum);
	maximum = std::max<int32>(maximum, 0);
	type_code type;
	int32 count = 0;
	if (store->GetInfo(SettingsKeys::kHistory, &type, &count) != B_OK || type != B_STRING_TYPE
		|| count <= maximum)
		return;
	std::vector<std::string> kept;
	const char* entry;
	for (int32 index = 0;
		index < maximum && store->FindString(SettingsKeys::kHistory, index, &entry) == B_OK;
		index++)
		kept.push_back(entry);
	store->RemoveName(SettingsKeys::kHistory);
	for (const std::string& each : kept)
		store->AddString(SettingsKeys::kHistory, each.c_str());
	std::fprintf(stderr, "Settings: \"%s\" holds %d entries, more than the maximum of %d; the "
		"oldest are dropped.\n", SettingsKeys::kHistory, int(count), int(maximum));
}
