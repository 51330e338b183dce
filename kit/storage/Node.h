// An open file system node (file or directory), held by its descriptor. Not shared across
// threads; each thread uses its own object.
#ifndef KIT_NODE_H
#define KIT_NODE_H

#include <EntryRef.h>
#include <Statable.h>

class BEntry;

class BNode : public BStatable {
public:
	BNode();
	explicit BNode(const char* path);
	explicit BNode(const entry_ref* ref);
	explicit BNode(const BEntry* entry);
	~BNode() override;
	BNode(const BNode&) = delete;
	BNode& operator=(const BNode&) = delete;

	status_t InitCheck() const { return fStatus; }
	// Opens the node for reading its state; a link is followed.
	status_t SetTo(const char* path);
	status_t SetTo(const entry_ref* ref);
	status_t SetTo(const BEntry* entry);
	void Unset();

	// Stats the open node.
	status_t GetStat(struct stat* st) const override;
	// Writes what the kernel still buffers for the node to the disk.
	status_t Sync();

protected:
	// Takes over fd (closing the previous one); a negative fd records status instead.
	void SetDescriptor(int fd, status_t status);
	int Descriptor() const { return fFd; }

private:
	int fFd;
	status_t fStatus;
};

#endif
