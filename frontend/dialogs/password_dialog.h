#pragma once

// The dialog in which a password question is set, changed or cleared.

struct SETUP_CONTROL_RECORD;
struct UI_NODE;
struct WidgetEvent;

extern UI_NODE* gPasswordDialog;

void OpenPasswordDialog(const SETUP_CONTROL_RECORD& question);

// Takes a key that one of its fields reports.
void PasswordFieldInput(UI_NODE& field, WidgetEvent& event);

// The answers to the boxes that the dialog ends in. Both refer to the question that it was last opened for.
void ReopenPasswordDialog();
void ClearQuestionPassword();
