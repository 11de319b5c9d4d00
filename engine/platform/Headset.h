#pragma once

/// The optional head-mounted display runtime. No headset runtime exists on this platform,
/// so this layer answers the calls the engine makes with "no headset" (type 0).
struct HeadsetSize {
	int w = 0;
	int h = 0;
};

struct HeadsetDescription {
	/// 0 means no headset.
	int Type = 0;
	HeadsetSize Resolution;
};

using HeadsetSession = void*;

bool ovr_Initialize(const void* params);
bool ovr_Create(HeadsetSession* session);
HeadsetDescription ovr_GetHmdDesc(HeadsetSession session);
void ovr_Destroy(HeadsetSession session);
void ovr_Shutdown();
