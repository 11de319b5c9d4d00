#pragma once
// What the start-up benchmark's programs measure about themselves, printed as one line its
// launcher reads back.

/// Both programs draw into a square window of this side.
constexpr int startupWindowSide = 600;
/// Seconds of play, at 60 frames a second, before resident memory is read.
constexpr int startupPlaySeconds = 3;

/// CLOCK_MONOTONIC in seconds. It is the same for every process of the machine, so a program
/// can tell how long ago it was launched from a reading its launcher passed it.
double monotonicSeconds();

/// CPU time of the whole process so far, the renderer's threads included.
double processCpuSeconds();

/// One of "VmRSS", "RssAnon", "RssFile" of /proc/self/status, in MiB.
double residentMebibytes(const char* key);

/// "startup: <who> first frame <s> s after launch (<s> s CPU); resident in play <MiB> MiB ..."
void printStartupFigures(const char* who, double launched, double firstFrame, double cpuAtFirstFrame);

/// The pattern of the line above for sscanf: the first frame, the CPU time and the resident MiB.
constexpr const char* startupFiguresFormat =
    "startup: %s first frame %lf s after launch (%lf s CPU); resident in play %lf";
