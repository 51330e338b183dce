/*
 * Builds the icon property once in the constructor, one block per entry of kSizes, and ApplyTo
 * writes the finished array to a window. Without readable resources or icons the array stays empty
 * and ApplyTo leaves the window's property alone.
 */
#include "X11WindowIcon.h"

#include <X11/Xatom.h>

#include <ResourceIcon.h>
#include <Resources.h>

namespace {

// What window managers and task bars draw: title bars, task lists, window switchers.
const int kSizes[] = {16, 32, 48};

} // namespace

X11WindowIcon::X11WindowIcon()
{
	const BResources* resources = BResources::ForRunningExecutable();
	if (resources->InitCheck() != B_OK)
		return;
	const std::vector<ResourceIcon> icons = ResourceIcon::LoadAll(*resources);
	if (icons.empty())
		return;
	for (int size : kSizes) {
		const ResourceIcon* source = ResourceIcon::SourceFor(icons, size);
		// An icon of the exact size is used as it is; scaling happens only when the sizes differ.
		const ResourceIcon icon = source->Size() == size ? *source : source->Scaled(size);
		fProperty.push_back(size);
		fProperty.push_back(size);
		fProperty.insert(fProperty.end(), icon.Pixels().begin(), icon.Pixels().end());
	}
}

void X11WindowIcon::ApplyTo(Display* display, Window window, Atom netWmIcon) const
{
	if (fProperty.empty())
		return;
	XChangeProperty(display, window, netWmIcon, XA_CARDINAL, 32, PropModeReplace,
		reinterpret_cast<const unsigned char*>(fProperty.data()),
		static_cast<int>(fProperty.size()));
}
