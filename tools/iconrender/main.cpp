// iconrender BINARY NAME FOLDER
//
// Writes the application icons of BINARY's resources into an icon theme folder, as the desktop's
// icon themes want them: FOLDER/SIZExSIZE/apps/NAME.png for every size from 16 to 256 pixels.
// Status 1, with one line on standard error, when the binary has no icons or a file cannot be
// written.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <Painter.h>
#include <ResourceIcon.h>
#include <Resources.h>

namespace {

const int32 kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Cairo's images hold premultiplied alpha.
std::vector<uint32> Premultiplied(const std::vector<uint32>& pixels)
{
	std::vector<uint32> result;
	result.reserve(pixels.size());
	for (uint32 pixel : pixels) {
		const uint32 alpha = pixel >> 24;
		auto scale = [alpha](uint32 channel) { return (channel * alpha + 127) / 255; };
		result.push_back(alpha << 24 | scale((pixel >> 16) & 0xff) << 16
			| scale((pixel >> 8) & 0xff) << 8 | scale(pixel & 0xff));
	}
	return result;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc != 4) {
		fprintf(stderr, "usage: iconrender BINARY NAME FOLDER\n");
		return 2;
	}
	BResources resources;
	if (resources.SetTo(argv[1]) != B_OK) {
		fprintf(stderr, "iconrender: %s has no resources\n", argv[1]);
		return 1;
	}
	const std::vector<ResourceIcon> icons = ResourceIcon::LoadAll(resources);
	if (icons.empty()) {
		fprintf(stderr, "iconrender: %s has no application icon\n", argv[1]);
		return 1;
	}
	for (int32 size : kSizes) {
		const ResourceIcon icon = ResourceIcon::SourceFor(icons, size)->Scaled(size);
		const std::string folder = std::string(argv[3]) + "/" + std::to_string(size) + "x"
			+ std::to_string(size) + "/apps";
		std::error_code error;
		std::filesystem::create_directories(folder, error);
		const std::string file = folder + "/" + argv[2] + ".png";
		const std::vector<uint32> pixels = Premultiplied(icon.Pixels());
		if (Painter::WritePNG(pixels.data(), size, size, 4 * size, file.c_str()) != B_OK) {
			fprintf(stderr, "iconrender: cannot write %s\n", file.c_str());
			return 1;
		}
	}
	return 0;
}
