// An open regular file read and written through its descriptor. Not shared across threads; each
// thread uses its own object.
#ifndef KIT_FILE_H
#define KIT_FILE_H

#include <DataIO.h>
#include <Node.h>
#include <StorageDefs.h>

class BFile : public BNode, public BPositionIO {
public:
	BFile();
	BFile(const char* path, uint32 openMode);
	BFile(const entry_ref* ref, uint32 openMode);
	BFile(const BEntry* entry, uint32 openMode);
	~BFile() override;

	// openMode is B_READ_ONLY, B_WRITE_ONLY or B_READ_WRITE, with B_CREATE_FILE,
	// B_ERASE_FILE, B_FAIL_IF_EXISTS and B_OPEN_AT_END added as wanted. Created files get
	// mode 0644 less the umask. A folder is refused with B_IS_A_DIRECTORY.
	status_t SetTo(const char* path, uint32 openMode);
	status_t SetTo(const entry_ref* ref, uint32 openMode);
	status_t SetTo(const BEntry* entry, uint32 openMode);
	void Unset();

	bool IsReadable() const;
	bool IsWritable() const;

	ssize_t Read(void* buffer, size_t size) override;
	ssize_t Write(const void* buffer, size_t size) override;
	ssize_t ReadAt(off_t position, void* buffer, size_t size) override;
	ssize_t WriteAt(off_t position, const void* buffer, size_t size) override;
	off_t Seek(off_t position, uint32 seekMode) override;
	off_t Position() const override;
	status_t SetSize(off_t size) override;
	status_t GetSize(off_t* size) const override;

private:
	uint32 fMode;
};

#endif
