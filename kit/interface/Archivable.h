// An object that can be written into a message and made again from it. Archiving reads the object
// only; make sure no other thread changes it meanwhile.
#ifndef KIT_ARCHIVABLE_H
#define KIT_ARCHIVABLE_H

#include <SupportDefs.h>

class BMessage;

class BArchivable;
typedef BArchivable* (*instantiation_func)(BMessage*);

class BArchivable {
public:
	BArchivable();
	explicit BArchivable(BMessage* archive);
	virtual ~BArchivable();

	// Subclasses add the "class" field naming their class and their own fields.
	virtual status_t Archive(BMessage* archive, bool deep = true) const;
	static BArchivable* Instantiate(BMessage* archive);

	// Classes that can be made from an archive, by the name in its "class" field.
	static void RegisterClass(const char* className, instantiation_func function);
};

// Makes the object the archive describes, through the class registered for its "class" field;
// null when no class is registered for it or the archive does not make one.
BArchivable* instantiate_object(BMessage* archive);
// True when the archive names the class (its "class" field); false otherwise.
bool validate_instantiation(BMessage* archive, const char* className);

#endif
