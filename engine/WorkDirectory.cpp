#include "WorkDirectory.h"

#include <Entry.h>


std::optional<BString>
WorkDirectory::Checked(const BString& workDir, BString path)
{
	if (path.Length() == 0)
		return std::nullopt;
	if (!path.StartsWith("/"))
		path.Prepend("/").Prepend(workDir);
	BEntry entry;
	if (entry.SetTo(path.String(), true) != B_OK || !entry.IsDirectory())
		return std::nullopt;
	return path;
}
