#pragma once

#include <array>
#include <utility>

/// How many objects of each counted kind are alive: the kinds that own GPU, audio or font
/// library objects. A long run (or a test) compares them before and after, so an object that
/// is never released shows up as a count that does not come back.
///
/// The counts follow objects, not their GL or AL names: an unloaded texture still counts,
/// since its owner still holds it, and an unload and reload leave the count as it was.
struct LiveCounts {
	int shaders = 0;
	int meshes = 0;
	int textures = 0;
	int fonts = 0;
	int sounds = 0;
	int audioBuffers = 0;
	int audioSources = 0;
	int frameBuffers = 0;

	bool operator==(const LiveCounts&) const = default;

	/// Every kind with its name, in the order above, for reports.
	static constexpr std::array<std::pair<const char*, int LiveCounts::*>, 8> kinds{{
	    {"shaders", &LiveCounts::shaders},
	    {"meshes", &LiveCounts::meshes},
	    {"textures", &LiveCounts::textures},
	    {"fonts", &LiveCounts::fonts},
	    {"sounds", &LiveCounts::sounds},
	    {"audio buffers", &LiveCounts::audioBuffers},
	    {"audio sources", &LiveCounts::audioSources},
	    {"frame buffers", &LiveCounts::frameBuffers},
	}};
};

namespace vesk {
namespace detail {
/// Kept by the `LiveCounter` members; read it through `liveCounts`.
inline LiveCounts liveTally;
} // namespace detail

/// The counts at this moment.
inline LiveCounts liveCounts() {
	return detail::liveTally;
}
} // namespace vesk

/// A member that counts its owner as one live object of a kind while the owner exists:
/// `LiveCounter<&LiveCounts::textures> liveCounter;`. As a member it is also undone when a
/// constructor of the owner throws. A copy is one more object; assigning one object to
/// another leaves both alive, so the count stays.
template <int LiveCounts::*kind> class LiveCounter {
public:
	LiveCounter() { ++(vesk::detail::liveTally.*kind); }
	LiveCounter(const LiveCounter&) : LiveCounter() {}
	LiveCounter& operator=(const LiveCounter&) { return *this; }
	~LiveCounter() { --(vesk::detail::liveTally.*kind); }
};
