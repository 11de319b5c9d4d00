#pragma once

#include "audio/OpenALDevice.h"
#include "content/ResourceManager.h"
#include "content/Scenario.h"
#include "core/Engine.h"
#include "support/EngineBasics.h"
#include "support/GlContext.h"
#include "support/TempWorkDir.h"

#include <string>

/// A scratch working folder with the engine's default files and the started engine, as
/// scenarios need them. Whatever a test leaves in the resource manager or as defaults is
/// deleted afterwards.
class ContentTest : public GlTest {
protected:
	void SetUp() override {
		GlTest::SetUp();
		writeEngineBasics(dir);
	}
	void TearDown() override {
		ResourceManager::destruct();
		Scenario::deleteDefaultAssets();
		vesk::closeOpenAl();
	}
	/// Writes "assets/scenario.json" with the given asset list (JSON array text).
	void writeScenario(const std::string& assets) const {
		dir.write("assets/scenario.json", "{\"assets\": " + assets + "}");
	}

	TempWorkDir dir;
};
