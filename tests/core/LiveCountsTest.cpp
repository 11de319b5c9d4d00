/*
 * Checks that the live counts of engine resources follow object lifetimes. A count rises while the
 * object exists, stays the same through unload and reload, and returns to its earlier value when
 * the object is deleted, also when a constructor throws. Every test compares against a snapshot
 * taken first, so objects that other code keeps alive do not matter. The print and difference
 * helpers walk LiveCounts::kinds, which pairs each counter's name with a member pointer, so they
 * cover every counter without naming any.
 */
#include "audio/OpenALDevice.h"
#include "audio/OpenAL_SoundSimple.h"
#include "core/Engine.h"
#include "core/LiveCounts.h"
#include "render/QuadMesh.h"
#include "render/Shader.h"
#include "render/StandardFrameBuffer.h"
#include "render/Texture.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"
#include "ui/Font.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

// Lets gtest print a LiveCounts on a failed comparison, as each counter's name followed by its
// value.
void PrintTo(const LiveCounts& counts, std::ostream* out) {
	for (const auto& [name, kind] : LiveCounts::kinds) {
		*out << name << " " << counts.*kind << "; ";
	}
}

namespace {
const std::string assets = std::string(NIMBREL_SOURCE_DIR) + "/assets/";

// Subtracts counter by counter. For example, textures 5 after and 4 before gives textures 1, and a
// counter that did not move gives 0.
LiveCounts difference(const LiveCounts& after, const LiveCounts& before) {
	LiveCounts result;
	for (const auto& [name, kind] : LiveCounts::kinds) {
		result.*kind = after.*kind - before.*kind;
	}
	return result;
}

class LiveCountsTest : public GlTest {
protected:
	void TearDown() override { vesk::closeOpenAl(); }
};
} // namespace

TEST_F(LiveCountsTest, EachKindCountsWhileAliveAndNotPerReload) {
	struct Case {
		const char* name;
		std::function<NodeResource*()> make;
		LiveCounts alive;
	};
	// Each case names only the counters its resource should raise. The fields left out keep their
	// defaults, so a change in any other counter fails the comparison.
	const Case cases[] = {
	    {"shader", [] { return new Shader(assets + "RenderSurface_1", false, true); }, {.shaders = 1}},
	    {"mesh", [] { return new QuadMesh(true); }, {.meshes = 1}},
	    {"texture", [] { return new Texture(assets + "textures/bg.png", false, true, true); }, {.textures = 1}},
	    {"font", [] { return new Font(assets + "fonts/PosePixel.ttf", true, PIXELS, 16.0f); }, {.fonts = 1}},
	    {"sound with its source and buffer",
	     [] { return new OpenAL_SoundSimple(assets + "audio/flash.ogg", false, true, "sfx"); },
	     {.sounds = 1, .audioBuffers = 1, .audioSources = 1}},
	    {"frame buffer", [] { return new StandardFrameBuffer(true); }, {.frameBuffers = 1}},
	};
	LogCapture log;
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		const LiveCounts before = vesk::liveCounts();
		NodeResource* resource = c.make();
		// Holding a reference before loading keeps the object alive through unload, so its counts
		// can be checked while it is only held.
		resource->incrementReferenceCount();
		resource->load();
		EXPECT_EQ(difference(vesk::liveCounts(), before), c.alive);
		resource->unload();
		EXPECT_EQ(difference(vesk::liveCounts(), before), c.alive) << "unloaded, still held";
		resource->load();
		EXPECT_EQ(difference(vesk::liveCounts(), before), c.alive) << "reloaded";
		// Dropping the only reference deletes the resource, so every counter must be back at the
		// snapshot.
		resource->decrementAndDelete();
		EXPECT_EQ(vesk::liveCounts(), before);
	}
}

TEST_F(LiveCountsTest, AGlyphBringsItsTextureAndQuadAndGoesWithItsFont) {
	LogCapture log;
	const LiveCounts before = vesk::liveCounts();
	{
		Font font(assets + "fonts/PosePixel.ttf", false, PIXELS, 16.0f);
		font.getGlyph(u'7');
		// Asking again for a glyph already made must not add a second texture or quad.
		font.getGlyph(u'7');
		EXPECT_EQ(difference(vesk::liveCounts(), before), (LiveCounts{.meshes = 1, .textures = 1, .fonts = 1}));
		font.resize(24.0f);
		EXPECT_EQ(difference(vesk::liveCounts(), before), (LiveCounts{.meshes = 1, .textures = 1, .fonts = 1}))
		    << "a resize renders the glyph again in place";
	}
	// Leaving the scope destroys the font, which must take its glyph's texture and quad with it.
	EXPECT_EQ(vesk::liveCounts(), before);
}

TEST_F(LiveCountsTest, AConstructorThatStopsLeavesNoCount) {
	const LiveCounts before = vesk::liveCounts();
	LogCapture log;
	StopOnError stop;
	// Under StopOnError the missing file makes the constructor throw EngineStop, and after the
	// unwinding the counts must equal the snapshot.
	EXPECT_THROW(Font("missing.ttf", false, PIXELS, 12.0f), EngineStop);
	EXPECT_EQ(vesk::liveCounts(), before);
}

TEST(LiveCounter, CopiesAreObjectsOfTheirOwnAndAssignmentKeepsTheCount) {
	struct Counted {
		LiveCounter<&LiveCounts::textures> counter;
	};
	const int before = vesk::liveCounts().textures;
	{
		Counted a;
		// Copy construction makes a second counted object, so there are two more textures.
		Counted b = a;
		EXPECT_EQ(vesk::liveCounts().textures, before + 2);
		Counted c = std::move(b);
		b = a;
		c = std::move(a);
		// After the moves and the assignments there are still only three objects, a, b and c, so
		// assignment neither adds a count nor takes one away.
		EXPECT_EQ(vesk::liveCounts().textures, before + 3);
	}
	EXPECT_EQ(vesk::liveCounts().textures, before);
}
