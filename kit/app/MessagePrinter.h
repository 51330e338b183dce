// Renders a message as readable text, one field a line and nested messages indented. Used by
// one thread at a time.
#ifndef KIT_MESSAGE_PRINTER_H
#define KIT_MESSAGE_PRINTER_H

#include <string>

#include <SupportDefs.h>

class BMessage;

class MessagePrinter {
public:
	MessagePrinter(const BMessage& message);

	const std::string& Text() const { return fText; }

	// A four-character code as 'pref' when its bytes are printable, else as hexadecimal.
	static std::string CodeText(uint32 code);
	// The word for a field type: bool, int32, string, rect, ...; other codes as CodeText.
	static std::string TypeName(type_code type);

private:
	void PrintMessage(const BMessage& message, int32 depth);
	void PrintField(const BMessage& message, const char* name, type_code type, int32 count,
		int32 depth);
	void PrintValue(const BMessage& message, const char* name, type_code type, int32 index,
		int32 depth);
	void Indent(int32 depth);

	std::string fText;
};

#endif
