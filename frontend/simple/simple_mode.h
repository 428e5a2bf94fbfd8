// The simple mode: the state of the board on one screen.
#pragma once

struct UI_NODE;

extern UI_NODE* gSimpleModeTree;

void InitSimpleMode();
void SwitchToSimpleMode();
void SwitchToAdvancedMode();

// F8: opens the boot menu while the simple mode is shown.
void BootMenuHotKey();

// Shows the CPU fan's curve as it now is. It does nothing while there is no simple mode.
void RefreshSimpleFanGraph();

// Puts the tuning profile and the boot order chosen here into the working values.
void CommitSimpleModeChoices();

// Drops those choices and shows the defaults that were just loaded.
void ShowDefaultsInSimpleMode();
