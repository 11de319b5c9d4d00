/*
 * Checks how OpenAL_SoundSimple turns its own gain, the global master gain and the global category
 * gain table into the gain of its OpenAL source, how it reports its sample position while playing
 * and looping, and how positional sounds follow the Transform tree they hang from. Each test gets
 * a fresh TempWorkDir holding a 4410-sample tone file.
 */
#include "AudioFiles.h"
#include "audio/OpenAL_SoundSimple.h"
#include "audio/OpenAL_Source.h"
#include "core/Engine.h"
#include "core/Entity.h"
#include "core/Step.h"
#include "core/Transform.h"
#include "support/TempWorkDir.h"

#include <gtest/gtest.h>

namespace {
// Reads the gain straight from the OpenAL source. It starts at -1 so a failed read gives a value
// no case expects.
float sourceGain(const OpenAL_Sound& sound) {
	ALfloat gain = -1.0f;
	alGetSourcef(sound.source->sourceId, AL_GAIN, &gain);
	return gain;
}

class SoundTest : public testing::Test {
protected:
	// Members are built before the constructor body runs, so dir already exists when the tone is
	// written.
	SoundTest() { writeTone("tone.wav", 4410, 0.5f); }
	TempWorkDir dir;
};
} // namespace

TEST_F(SoundTest, GainIsOwnGainTimesMasterTimesCategory) {
	struct Case {
		const char* name;
		float gain;
		float master;
		const char* category;
		float expected;
	};
	const Case cases[] = {
	    {"defaults", 1.0f, 1.0f, "sfx", 1.0f},       {"own gain", 0.5f, 1.0f, "sfx", 0.5f},
	    {"master", 1.0f, 0.5f, "sfx", 0.5f},         {"category", 1.0f, 1.0f, "music", 0.25f},
	    {"all three", 0.5f, 0.5f, "music", 0.0625f}, {"category missing from the table", 1.0f, 1.0f, "ghost", 0.0f},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// The table is a shared global, and the "ghost" case adds an entry to it, so it is reset
		// before every case.
		vesk::categoricalGain = {{"other", 1.0f}, {"music", 0.25f}, {"sfx", 1.0f}, {"voice", 1.0f}};
		vesk::masterGain = c.master;
		OpenAL_SoundSimple sound("tone.wav", false, false, c.category);
		sound.gain = c.gain;
		sound.applyGain();
		EXPECT_FLOAT_EQ(sourceGain(sound), c.expected);
		// With the own gain set back to 1, play must still apply master × category. For "all
		// three" that is 0.0625 / 0.5 = 0.125. For "ghost" it is 0 / 1 = 0.
		sound.gain = 1.0f;
		sound.play(false);
		EXPECT_FLOAT_EQ(sourceGain(sound), c.expected / c.gain) << "play applies the gain";
		// Creating or playing a sound of an unknown category must leave that category in the
		// table.
		ASSERT_TRUE(vesk::categoricalGain.count(c.category));
	}
	// Checked after the loop: the last case left "ghost" in the table with a gain of 0.
	EXPECT_EQ(vesk::categoricalGain.at("ghost"), 0.0f) << "a missing category is added, silent";
}

TEST_F(SoundTest, SimpleSoundReportsItsSampleWhilePlayingAndMinusOneAfter) {
	OpenAL_SoundSimple sound("tone.wav", false, false, "sfx");
	// Before the first play there is no position to report.
	EXPECT_EQ(sound.getCurrentSample(), -1);
	sound.play(false);
	EXPECT_EQ(sound.source->state, AL_PLAYING);
	EXPECT_EQ(sound.source->looping, false);
	int last = 0;
	bool advanced = false;
	ASSERT_TRUE(updateUntil(sound, [&] {
		if (sound.source->state == AL_PLAYING) {
			EXPECT_EQ(sound.samplePosition, sound.getCurrentSample());
			EXPECT_GE(sound.samplePosition, last);
			// The tone holds 4410 samples, so a playing position stays within 0..4409 and never
			// goes backwards.
			EXPECT_LT(sound.samplePosition, 4410);
			advanced = advanced || sound.samplePosition > 0;
			last = sound.samplePosition;
		}
		return sound.source->state == AL_STOPPED;
	}));
	EXPECT_TRUE(advanced);
	// Once the source stops by itself, the position falls back to -1.
	EXPECT_EQ(sound.samplePosition, -1);
	EXPECT_EQ(sound.getCurrentSample(), -1);

	// Pausing a simple sound always pauses the source, playing or not.
	sound.pause();
	EXPECT_EQ(sound.source->state, AL_PAUSED);
	sound.stop();
	EXPECT_EQ(sound.source->state, AL_STOPPED);
}

TEST_F(SoundTest, LoopingSimpleSoundPlaysOnUntilStopped) {
	OpenAL_SoundSimple sound("tone.wav", false, false, "sfx");
	sound.play(true);
	EXPECT_TRUE(sound.source->looping);
	updateFor(sound, 0.3); // three times the file's length
	EXPECT_EQ(sound.source->state, AL_PLAYING);
	sound.stop();
	// stop clears looping at once, but the stopped state and the -1 position only show after the
	// next update.
	EXPECT_FALSE(sound.source->looping);
	Step step;
	sound.update(&step);
	EXPECT_EQ(sound.source->state, AL_STOPPED);
	EXPECT_EQ(sound.samplePosition, -1);
}

// The first sound is positional and the second is not. Both hang under translated transforms of
// the same tree.
TEST_F(SoundTest, PositionalSoundFollowsItsTransformAndDiesWithTheTree) {
	auto* positional = new OpenAL_SoundSimple("tone.wav", true, true, "sfx");
	auto* relative = new OpenAL_SoundSimple("tone.wav", false, true, "sfx");
	Transform root;
	Transform* holder = root.addChild(positional);
	holder->translate(1.0f, 2.0f, 3.0f);
	root.addChild(relative)->translate(4.0f, 4.0f, 4.0f);

	auto positionOf = [](OpenAL_Sound* sound) {
		ALfloat at[3] = {};
		alGetSource3f(sound->source->sourceId, AL_POSITION, &at[0], &at[1], &at[2]);
		return glm::vec3(at[0], at[1], at[2]);
	};
	Step step;
	root.update(&step);
	EXPECT_EQ(positionOf(positional), glm::vec3(1.0f, 2.0f, 3.0f));
	// A sound that is not positional keeps the origin as its position, despite the translate by
	// (4, 4, 4).
	EXPECT_EQ(positionOf(relative), glm::vec3(0.0f));
	// Moving the holder by -5 on z takes the source from z = 3 to z = -2 on the next update.
	holder->translate(0.0f, 0.0f, -5.0f);
	root.update(&step);
	EXPECT_EQ(positionOf(positional), glm::vec3(1.0f, 2.0f, -2.0f));
	// The tree releases the auto-released sounds; the sanitizers check the whole chain goes.
}

// Each tree that holds the sound adds a reference, so the sound outlives the first entity.
TEST_F(SoundTest, ASoundSharedByTwoEntitiesFollowsTheOneLeftWhenTheOtherGoes) {
	auto* shared = new OpenAL_SoundSimple("tone.wav", true, true, "sfx");
	auto* first = new Entity();
	first->childTransform->addChild(shared)->translate(1.0f, 0.0f, 0.0f);
	shared->incrementReferenceCount();
	Entity second;
	second.childTransform->addChild(shared)->translate(0.0f, 5.0f, 0.0f);
	shared->incrementReferenceCount();

	// The first tree releases its hold and must take its (freed) transform off the sound's
	// parents; the sanitizers catch a read of it on the next update.
	delete first;
	// Deleting the first entity must drop one reference and one parent, leaving only the second
	// tree's transform.
	ASSERT_EQ(shared->referenceCount, 1);
	ASSERT_EQ(shared->parents.size(), 1u);
	Step step;
	second.update(&step);
	ALfloat at[3] = {};
	alGetSource3f(shared->source->sourceId, AL_POSITION, &at[0], &at[1], &at[2]);
	// The position comes from the one remaining parent, translated by (0, 5, 0).
	EXPECT_EQ(glm::vec3(at[0], at[1], at[2]), glm::vec3(0.0f, 5.0f, 0.0f));
}
