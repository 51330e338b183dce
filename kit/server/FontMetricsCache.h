// What measuring a face found, kept on disk between runs: a start that finds its faces here skips
// pango's metrics and the layouts of the printable ASCII characters, about half of what loading a
// face costs. One small text file; each entry is looked up by a key that names everything the
// figures depend on (see KeyFor), so an entry is used only for the very font, file and settings it
// was measured with. A file that does not parse is ignored as a whole and written anew. Safe from
// any thread.
#ifndef KIT_SERVER_FONT_METRICS_CACHE_H
#define KIT_SERVER_FONT_METRICS_CACHE_H

#include <array>
#include <map>
#include <mutex>
#include <string>

#include <pango/pango.h>

#include <SupportDefs.h>

class FontMetricsCache {
public:
	static constexpr int32 kFirstPrintable = 0x20;
	static constexpr int32 kPrintableCount = 0x7f - kFirstPrintable;

	struct Metrics {
		float ascent;
		float descent;
		float leading;
		bool fixed;
		// From kFirstPrintable on.
		std::array<float, kPrintableCount> advances;

		bool operator==(const Metrics& other) const = default;
	};

	// Kept in path; a path of "" keeps nothing on disk.
	explicit FontMetricsCache(std::string path);

	// The process's cache: font-metrics in the kit's folder of the user's cache folder
	// ($XDG_CACHE_HOME/kit, else ~/.cache/kit).
	static FontMetricsCache& Shared();

	// The key of a font as pango loaded it: the pattern fontconfig gave it (the file, the face
	// in it, the size and every setting of the user's configuration that changes how it renders),
	// the file's size and modification time, and the versions of the libraries that measure it.
	// Empty when the font has no file to check.
	static std::string KeyFor(PangoFont* font);

	bool Find(const std::string& key, Metrics* metrics);
	// Adds or replaces the entry and writes the file again; a failure to write is not reported,
	// as the cache only saves time.
	void Store(const std::string& key, const Metrics& metrics);

private:
	void LoadLocked();
	static bool Parse(const std::string& text, std::map<std::string, Metrics>* entries);
	static std::string Format(const std::map<std::string, Metrics>& entries);

	std::mutex fLock;
	std::string fPath;
	bool fLoaded;
	std::map<std::string, Metrics> fEntries;
};

#endif
