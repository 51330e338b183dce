/*
 * Reads an application's signature, launch flags, version and supported types out of its
 * resources. SetTo or SetToRunningExecutable picks the resource set; each getter then checks its
 * arguments and InitCheck, and loads one resource by type and name. fResources is the set that is
 * read, whoever owns it, while fOwned is non-null only for a set made here.
 */
#include <AppFileInfo.h>

#include <cstring>

#include <Message.h>
#include <Resources.h>
#include <TypeConstants.h>

namespace {

// Builds the value from the lowest byte up, so a host of either byte order gets the same result:
// 01 02 00 00 gives 1 + 2 * 256 = 513.
uint32
GetUint32(const uint8* data)
{
	// The cast keeps a top byte of 0x80 or more from being shifted into the sign bit of an int.
	return data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<uint32>(data[3]) << 24);
}

// Copies a fixed text field, keeping it terminated whatever the resource held.
void
CopyText(char* to, const uint8* from, size_t size)
{
	std::memcpy(to, from, size);
	to[size - 1] = '\0';
}

} // namespace

BAppFileInfo::BAppFileInfo()
	:
	fOwned(nullptr),
	fResources(nullptr)
{
}

BAppFileInfo::BAppFileInfo(BFile* file)
	:
	BAppFileInfo()
{
	SetTo(file);
}

BAppFileInfo::~BAppFileInfo()
{
	// The running executable's set is never deleted here, as fOwned is null for it.
	delete fOwned;
}

status_t
BAppFileInfo::SetTo(BFile* file)
{
	delete fOwned;
	fOwned = new BResources(file);
	fResources = fOwned;
	return fOwned->InitCheck();
}

status_t
BAppFileInfo::SetToRunningExecutable()
{
	delete fOwned;
	// Cleared so that neither the destructor nor a later SetTo deletes the old set again.
	fOwned = nullptr;
	fResources = BResources::ForRunningExecutable();
	return fResources->InitCheck();
}

status_t
BAppFileInfo::InitCheck() const
{
	return fResources != nullptr ? fResources->InitCheck() : B_NO_INIT;
}

status_t
BAppFileInfo::GetSignature(char* signature) const
{
	if (signature == nullptr)
		return B_BAD_VALUE;
	if (InitCheck() != B_OK)
		return InitCheck();
	size_t size = 0;
	const char* data = static_cast<const char*>(
		fResources->LoadResource(B_MIME_STRING_TYPE, kSignatureName, &size));
	if (data == nullptr)
		return B_ENTRY_NOT_FOUND;
	size_t length = strnlen(data, size);
	// 255 characters is the longest that fits, since the terminator takes the last of the 256
	// bytes.
	if (length >= B_MIME_TYPE_LENGTH)
		return B_BAD_DATA;
	std::memcpy(signature, data, length);
	signature[length] = '\0';
	return B_OK;
}

status_t
BAppFileInfo::GetAppFlags(uint32* flags) const
{
	if (flags == nullptr)
		return B_BAD_VALUE;
	if (InitCheck() != B_OK)
		return InitCheck();
	size_t size = 0;
	const void* data = fResources->LoadResource(B_APP_FLAGS_TYPE, kFlagsName, &size);
	if (data == nullptr)
		return B_ENTRY_NOT_FOUND;
	if (size != sizeof(uint32))
		return B_BAD_DATA;
	*flags = GetUint32(static_cast<const uint8*>(data));
	return B_OK;
}

status_t
BAppFileInfo::GetVersionInfo(version_info* info, version_kind kind) const
{
	if (info == nullptr || (kind != B_APP_VERSION_KIND && kind != B_SYSTEM_VERSION_KIND))
		return B_BAD_VALUE;
	if (InitCheck() != B_OK)
		return InitCheck();
	size_t size = 0;
	const uint8* data = static_cast<const uint8*>(
		fResources->LoadResource(B_VERSION_INFO_TYPE, kVersionName, &size));
	if (data == nullptr)
		return B_ENTRY_NOT_FOUND;
	size_t offset = kind * kVersionInfoSize;
	// The system block starts at 340, so it needs 680 bytes. A resource that ends before that just
	// has no system version, while one under 340 bytes is damaged for the application kind.
	if (size < offset + kVersionInfoSize)
		return kind == B_SYSTEM_VERSION_KIND ? B_ENTRY_NOT_FOUND : B_BAD_DATA;
	const uint8* at = data + offset;
	info->major = GetUint32(at);
	info->middle = GetUint32(at + 4);
	info->minor = GetUint32(at + 8);
	info->variety = GetUint32(at + 12);
	info->internal = GetUint32(at + 16);
	CopyText(info->short_info, at + 20, sizeof(info->short_info));
	CopyText(info->long_info, at + 20 + sizeof(info->short_info), sizeof(info->long_info));
	return B_OK;
}

status_t
BAppFileInfo::GetSupportedTypes(BMessage* types) const
{
	if (types == nullptr)
		return B_BAD_VALUE;
	if (InitCheck() != B_OK)
		return InitCheck();
	size_t size = 0;
	const char* data = static_cast<const char*>(
		fResources->LoadResource(B_MESSAGE_TYPE, kTypesName, &size));
	if (data == nullptr)
		return B_ENTRY_NOT_FOUND;
	return types->Unflatten(data, static_cast<ssize_t>(size));
}
