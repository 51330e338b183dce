// A fresh folder under the temporary folder, removed with everything in it when the object
// goes. Used by one test at a time.
#ifndef TESTS_STORAGE_TEMP_FOLDER_H
#define TESTS_STORAGE_TEMP_FOLDER_H

#include <string>

class TempFolder {
public:
	TempFolder();
	~TempFolder();
	TempFolder(const TempFolder&) = delete;
	TempFolder& operator=(const TempFolder&) = delete;

	const std::string& Path() const { return fPath; }
	std::string Child(const std::string& name) const { return fPath + "/" + name; }
	// Writes the bytes to a file below the folder and returns its path.
	std::string Write(const std::string& name, const std::string& content) const;

private:
	std::string fPath;
};

#endif
