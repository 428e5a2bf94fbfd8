// The panels of the simple mode, each in a source file of its own. The Init routines follow BuildSimpleModeTree.
#pragma once

struct NodeEvent;

namespace simple {

// What the board is made of, and its live readings.
void InitInformation();
// Takes all readings at once, and has the graph's timer keep them up to date. The widgets must exist.
void StartMonitor();
void RefreshSimpleMonitor();
enum class Spinning { Start, Stop };
void UpdateFanSpinning(Spinning spinning);

// The memory profile.
enum class ProfileSource { Provider, Defaults };
void UpdateMemoryProfileRow(ProfileSource source);
void MemoryProfileChanged(const NodeEvent& event);

// The system-tuning profile. The choice reaches the working values only through CommitTuningProfile.
void InitTuningPanel();
void ReadTuningProfileChoice();
void ShowTuningProfile();
void PreviousTuningProfile();
void NextTuningProfile();
void CommitTuningProfile();

// The boot priority.
void BuildBootPriorityList();
void RememberFocusAction(const NodeEvent& event);
void SwitchAllAction();

} // namespace simple
