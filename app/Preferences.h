// The settings store. Used by one thread at a time: a store that two threads share is guarded by
// its users, since the store's own operations take no lock.
#ifndef TAMBLET_PREFERENCES_H
#define TAMBLET_PREFERENCES_H

#include <File.h>
#include <Message.h>
#include <Path.h>
#include <Rect.h>

// A record of named, typed settings loaded from the settings file when built and written back
// whole on request; every store is a separate copy, so the file holds the store saved last.
class Preferences : public BMessage {
public:
	static constexpr uint32 kWhat = 'pref';
	static constexpr const char* kFileName = "Tamblet_settings";

	Preferences();
	// A store holding a copy of record; it does not read the file.
	explicit Preferences(const BMessage& record);
	// Closes the file; writes nothing.
	~Preferences() override;

	// Replaces the whole content, 'what' included, with the file's record, and drops the values
	// no window could use (see SettingsValues). A missing folder or file leaves the store as it
	// was; so does a file that is not a record, which is kept once as Tamblet_settings.bad and
	// named on standard error.
	virtual void Load();
	// Writes the whole store to a new file beside the old one (beside the file a link points
	// at) and renames it over, so the file is never half written; the settings folder is made
	// when missing, temporaries a killed save left are removed. A failure loses the change for
	// the next run and is named on standard error.
	virtual void Save();

	// Set the first value under the name, adding the name when absent. A name holding values of
	// another type is left as it is.
	void SetRect(const char* name, BRect value);
	void SetString(const char* name, const char* value);
	void SetBool(const char* name, bool value);
	void SetInt32(const char* name, int32 value);

private:
	bool WriteTemporary(const char* folder, BPath* temporary);
	void KeepUnreadable(const char* bytes, size_t size);

	BPath fPath;
	BFile fFile;
};

#endif
