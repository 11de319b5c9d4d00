// A font file: opened, sized in each unit, and its glyphs for a line of text rendered into
// glyph textures and quads.
#include "FuzzSupport.h"
#include "core/Log.h"
#include "ui/Font.h"
#include "ui/Glyph.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
	fuzzing::prepare();
	fuzzing::openFreeType();
	fuzzing::openGl();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
	const std::string path = fuzzing::writeInput("data/font", data, size);
	try {
		Font font(path, false, PIXELS, 16.0f);
		font.lineHeight();
		for (const char16_t character : u"Pose x4 \u00e9\u2603?") {
			font.getGlyph(character);
		}
		font.resize(40.0f);
		font.lineHeight();
	} catch (const EngineStop&) {
	}
	return 0;
}
