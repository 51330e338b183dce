#include <Resources.h>

#include <algorithm>
#include <cstring>
#include <elf.h>
#include <mutex>

#include <File.h>

namespace {

// Reads exactly size bytes at position; false on a short file.
bool
ReadFully(BFile* file, off_t position, void* buffer, size_t size)
{
	return file->ReadAt(position, buffer, size) == static_cast<ssize_t>(size);
}

// Where a named section lies in an ELF file of either class, read from its section headers.
template<typename Header, typename SectionHeader>
status_t
LocateSection(BFile* file, const char* wanted, off_t* offset, size_t* size)
{
	Header header;
	// The entry size must match the struct because the whole table is read as an array of it. The
	// index of the name section must lie inside the table, which also rules out an empty table.
	if (!ReadFully(file, 0, &header, sizeof(header)) || header.e_shentsize != sizeof(SectionHeader)
		|| header.e_shstrndx == SHN_UNDEF || header.e_shstrndx >= header.e_shnum)
		return B_BAD_DATA;
	std::vector<SectionHeader> sections(header.e_shnum);
	if (!ReadFully(file, header.e_shoff, sections.data(), sections.size() * sizeof(SectionHeader)))
		return B_BAD_DATA;
	const SectionHeader& names = sections[header.e_shstrndx];
	// The extra zero byte ends the last name even if the file's table does not, so strcmp below
	// stays inside the buffer.
	std::vector<char> nameTable(names.sh_size + 1, '\0');
	if (!ReadFully(file, names.sh_offset, nameTable.data(), names.sh_size))
		return B_BAD_DATA;
	for (const SectionHeader& section : sections) {
		// A name offset outside the table is skipped, and so is a section of type SHT_NOBITS,
		// which occupies no bytes in the file. If several sections have the wanted name, the first
		// one is used.
		if (section.sh_name >= names.sh_size || section.sh_type == SHT_NOBITS)
			continue;
		if (std::strcmp(nameTable.data() + section.sh_name, wanted) == 0) {
			*offset = section.sh_offset;
			*size = section.sh_size;
			return B_OK;
		}
	}
	return B_NAME_NOT_FOUND;
}

// The bytes of the resource section, or of the whole file when it holds compiled resources
// alone. An ELF file without the section gives no bytes and B_OK.
status_t
ReadResourceBytes(BFile* file, std::vector<uint8>* bytes)
{
	off_t fileSize = 0;
	status_t status = file->GetSize(&fileSize);
	if (status != B_OK)
		return status;
	unsigned char ident[EI_NIDENT] = {};
	if (fileSize < static_cast<off_t>(sizeof(ident)) || !ReadFully(file, 0, ident, sizeof(ident)))
		return B_BAD_DATA;
	if (ResourceBlob::StartsWithMagic(ident, sizeof(ident))) {
		bytes->resize(fileSize);
		return ReadFully(file, 0, bytes->data(), bytes->size()) ? B_OK : B_IO_ERROR;
	}
	if (std::memcmp(ident, ELFMAG, SELFMAG) != 0 || ident[EI_DATA] != ELFDATA2LSB)
		return B_BAD_DATA;
	off_t offset = 0;
	size_t size = 0;
	if (ident[EI_CLASS] == ELFCLASS64)
		status = LocateSection<Elf64_Ehdr, Elf64_Shdr>(file, ResourceBlob::kSectionName, &offset,
			&size);
	else if (ident[EI_CLASS] == ELFCLASS32)
		status = LocateSection<Elf32_Ehdr, Elf32_Shdr>(file, ResourceBlob::kSectionName, &offset,
			&size);
	else
		return B_BAD_DATA;
	if (status == B_NAME_NOT_FOUND)
		return B_OK;
	if (status != B_OK)
		return status;
	if (offset < 0 || static_cast<off_t>(size) > fileSize - offset)
		return B_BAD_DATA;
	bytes->resize(size);
	return ReadFully(file, offset, bytes->data(), size) ? B_OK : B_IO_ERROR;
}

} // namespace

BResources::BResources()
	:
	fStatus(B_NO_INIT)
{
}

BResources::BResources(BFile* file, bool clobber)
	:
	fStatus(B_NO_INIT)
{
	SetTo(file, clobber);
}

status_t
BResources::SetTo(BFile* file, bool)
{
	// Parse appends to fItems, so the old items have to go first. After a failure the list stays
	// empty and only the status tells why.
	Unset();
	if (file == nullptr)
		return fStatus = B_BAD_VALUE;
	if (file->InitCheck() != B_OK)
		return fStatus = file->InitCheck();
	std::vector<uint8> bytes;
	status_t status = ReadResourceBytes(file, &bytes);
	if (status == B_OK)
		status = ResourceBlob::Parse(bytes.data(), bytes.size(), &fItems);
	return fStatus = status;
}

status_t
BResources::SetTo(const char* path)
{
	BFile file(path, B_READ_ONLY);
	if (file.InitCheck() != B_OK) {
		// Unset resets the status to B_NO_INIT, so the file's error has to be stored after it.
		Unset();
		return fStatus = file.InitCheck();
	}
	// The file can close on return because SetTo has copied everything it needs.
	return SetTo(&file);
}

void
BResources::Unset()
{
	fItems.clear();
	fStatus = B_NO_INIT;
}

const BResources*
BResources::ForRunningExecutable()
{
	static BResources* own = nullptr;
	static std::once_flag loaded;
	// Threads that arrive during the first load wait for it to finish, so none of them sees a
	// half-filled object. The load is not repeated if it fails; the object then keeps the error
	// status.
	std::call_once(loaded, [] {
		own = new BResources;
		own->SetTo("/proc/self/exe");
	});
	return own;
}

const void*
BResources::LoadResource(type_code type, int32 id, size_t* outSize) const
{
	const resource_item* item = Find(type, id);
	// The size is 0 for a missing resource as well as for an empty one; HasResource tells the two
	// apart.
	if (outSize != nullptr)
		*outSize = item != nullptr ? item->data.size() : 0;
	return item != nullptr ? item->data.data() : nullptr;
}

const void*
BResources::LoadResource(type_code type, const char* name, size_t* outSize) const
{
	const resource_item* item = Find(type, name);
	if (outSize != nullptr)
		*outSize = item != nullptr ? item->data.size() : 0;
	return item != nullptr ? item->data.data() : nullptr;
}

bool
BResources::HasResource(type_code type, int32 id) const
{
	return Find(type, id) != nullptr;
}

bool
BResources::HasResource(type_code type, const char* name) const
{
	return Find(type, name) != nullptr;
}

int32
BResources::CountResources() const
{
	return static_cast<int32>(fItems.size());
}

bool
BResources::GetResourceInfo(int32 byIndex, type_code* typeFound, int32* idFound,
	const char** nameFound, size_t* lengthFound) const
{
	if (byIndex < 0 || byIndex >= CountResources())
		return false;
	const resource_item& item = fItems[byIndex];
	if (typeFound != nullptr)
		*typeFound = item.type;
	if (idFound != nullptr)
		*idFound = item.id;
	// The name ends at its first zero byte for a C caller, and the pointer lasts only as long as
	// the item.
	if (nameFound != nullptr)
		*nameFound = item.name.c_str();
	if (lengthFound != nullptr)
		*lengthFound = item.data.size();
	return true;
}

bool
BResources::GetResourceInfo(type_code byType, int32 andIndex, int32* idFound,
	const char** nameFound, size_t* lengthFound) const
{
	int32 seen = 0;
	for (int32 i = 0; i < CountResources(); i++) {
		// The counter moves only on items of the wanted type, since the type is tested first. With
		// types A, B, A and index 1, the first A raises it to 1 and the item at 2 matches. A
		// negative index matches nothing.
		if (fItems[i].type == byType && seen++ == andIndex)
			return GetResourceInfo(i, nullptr, idFound, nameFound, lengthFound);
	}
	return false;
}

bool
BResources::GetResourceInfo(type_code byType, int32 andId, const char** nameFound,
	size_t* lengthFound) const
{
	const resource_item* item = Find(byType, andId);
	if (item == nullptr)
		return false;
	// The items lie side by side in the vector, so the distance from its start is the index. This
	// lets the overload by index fill in the results.
	return GetResourceInfo(static_cast<int32>(item - fItems.data()), nullptr, nullptr, nameFound,
		lengthFound);
}

bool
BResources::GetResourceInfo(type_code byType, const char* andName, int32* idFound,
	size_t* lengthFound) const
{
	const resource_item* item = Find(byType, andName);
	if (item == nullptr)
		return false;
	return GetResourceInfo(static_cast<int32>(item - fItems.data()), nullptr, idFound, nullptr,
		lengthFound);
}

ssize_t
BResources::ReadResource(type_code type, int32 id, void* data, off_t offset, size_t length) const
{
	const resource_item* item = Find(type, id);
	if (item == nullptr)
		return B_ENTRY_NOT_FOUND;
	if (data == nullptr || offset < 0)
		return B_BAD_VALUE;
	// Reading at or past the end gives 0, not an error.
	if (static_cast<size_t>(offset) >= item->data.size())
		return 0;
	// With 10 bytes of data, an offset of 8 and a length of 5, only 2 bytes are copied.
	size_t count = std::min(length, item->data.size() - static_cast<size_t>(offset));
	std::memcpy(data, item->data.data() + offset, count);
	return static_cast<ssize_t>(count);
}

const resource_item*
BResources::Find(type_code type, int32 id) const
{
	// The first match wins, so a later item with the same type and id is reached only through its
	// index.
	for (const resource_item& item : fItems) {
		if (item.type == type && item.id == id)
			return &item;
	}
	return nullptr;
}

const resource_item*
BResources::Find(type_code type, const char* name) const
{
	// Null is caught here because comparing a std::string with a null pointer is undefined. An
	// empty name is valid and finds the first unnamed item of the type.
	if (name == nullptr)
		return nullptr;
	for (const resource_item& item : fItems) {
		if (item.type == type && item.name == name)
			return &item;
	}
	return nullptr;
}
