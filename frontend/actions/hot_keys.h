#pragma once

// The function keys of setup. The table itself is shared with the text-mode browser: see forms/text/hot_key_table.h.

struct KEY_CODE_RECORD;

// Calls the handler of every row that matches the key.
void DispatchHotKey(const KEY_CODE_RECORD& key);

// F1: lists the keys while the advanced mode is shown.
void HelpHotKey();
// F5 and F10, in the advanced and the simple mode.
void LoadDefaultsHotKey();
void SaveHotKey();
