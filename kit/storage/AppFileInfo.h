// The application information among a binary's resources: signature, launch flags, version and
// the types it opens. Not shared across threads; each thread uses its own object.
#ifndef KIT_APP_FILE_INFO_H
#define KIT_APP_FILE_INFO_H

#include <SupportDefs.h>

class BFile;
class BMessage;
class BResources;

#define B_MIME_TYPE_LENGTH 256

// Resource types of the application information.
enum : type_code {
	B_MIME_STRING_TYPE = 'MIMS',
	B_APP_FLAGS_TYPE = 'APPF',
	B_VERSION_INFO_TYPE = 'APPV',
};

// Launch flags: one of the first three, and the others added as wanted.
enum : uint32 {
	B_SINGLE_LAUNCH = 0x0,
	B_MULTIPLE_LAUNCH = 0x1,
	B_EXCLUSIVE_LAUNCH = 0x2,
	B_LAUNCH_MASK = 0x3,
	B_BACKGROUND_APP = 0x4,
	B_ARGV_ONLY = 0x8,
};

enum {
	B_APPV_DEVELOPMENT = 0,
	B_APPV_ALPHA,
	B_APPV_BETA,
	B_APPV_GAMMA,
	B_APPV_GOLDEN_MASTER,
	B_APPV_FINAL,
};

enum version_kind {
	B_APP_VERSION_KIND = 0,
	B_SYSTEM_VERSION_KIND = 1,
};

struct version_info {
	uint32 major;
	uint32 middle;
	uint32 minor;
	uint32 variety;
	uint32 internal;
	char short_info[64];
	char long_info[256];
};

class BAppFileInfo {
public:
	// The resource names the information is kept under (id 1 each).
	static constexpr const char* kSignatureName = "BEOS:APP_SIG";
	static constexpr const char* kFlagsName = "BEOS:APP_FLAGS";
	static constexpr const char* kVersionName = "BEOS:APP_VERSION";
	static constexpr const char* kTypesName = "BEOS:FILE_TYPES";
	// Size of one version_info in a resource; the system kind follows the application kind.
	static constexpr size_t kVersionInfoSize = 5 * 4 + 64 + 256;

	BAppFileInfo();
	explicit BAppFileInfo(BFile* file);
	~BAppFileInfo();
	BAppFileInfo(const BAppFileInfo&) = delete;
	BAppFileInfo& operator=(const BAppFileInfo&) = delete;

	status_t SetTo(BFile* file);
	// The information of the program that runs.
	status_t SetToRunningExecutable();
	status_t InitCheck() const;

	// signature must hold B_MIME_TYPE_LENGTH bytes. B_ENTRY_NOT_FOUND when the binary has none.
	status_t GetSignature(char* signature) const;
	status_t GetAppFlags(uint32* flags) const;
	status_t GetVersionInfo(version_info* info, version_kind kind) const;
	// Fills types with the message kept in the resources: a "types" string per type.
	status_t GetSupportedTypes(BMessage* types) const;

private:
	BResources* fOwned;
	const BResources* fResources;
};

#endif
