// The look of the form pages, and the keys by which their generated nodes find it.
#pragma once

#include <cstdint>

struct UI_NODE;

inline constexpr int16_t FORM_PAGE_WIDTH = 837;
inline constexpr int16_t FORM_PAGE_HEIGHT = 466;

enum FORM_STYLE_KEY : uint32_t {
    STYLE_BACK_BUTTON = 30744,
    STYLE_FORM_PAGE = 30746,
    STYLE_FORM_BACKGROUND = 30747,
    STYLE_STATEMENT_LIST = 30748,
    STYLE_FIRST_CHANNEL_READOUT = 30781, // the next three keys are the other channels
    STYLE_SINGLE_READOUT = 30785,
    STYLE_VOLTAGE_READOUT = 30786,
    STYLE_SEPARATOR = 30787,
    STYLE_LINK_ARROW = 30788,
    STYLE_BACK_ICON = 30789,

    STYLE_ROW = 65536,
    STYLE_BACK_ROW = 65553,
    STYLE_TEXT_ROW = 65568,
    STYLE_DATE_TIME_ROW = 65569,
    STYLE_LINK_ROW = 65570,

    STYLE_PROMPT = 65537,
    STYLE_BUTTON_PROMPT = 65538,
    STYLE_SUBTITLE_PROMPT = 65541,
    STYLE_TEXT_PROMPT = 65542,
    STYLE_CHECKBOX_PROMPT = 65545,
    STYLE_ONE_OF_PROMPT = 65547,
    STYLE_TABLE_SUBTITLE = 65565,
    STYLE_TABLE_PROMPT = 65566,

    // Prompts that leave room for one to four channel readouts; the fifth key of each run is for a single readout.
    STYLE_FIRST_READOUT_PROMPT = 65555,
    STYLE_FIRST_READOUT_ONE_OF_PROMPT = 65560,

    STYLE_CHECKBOX_VALUE = 65540,
    STYLE_TEXT_VALUE = 65543,
    STYLE_ACTION_VALUE = 65544,
    STYLE_ONE_OF_VALUE = 65546,
    STYLE_DATE_VALUE = 65551,
    STYLE_TIME_VALUE = 65552,
    STYLE_EDIT_VALUE = 65554,
    STYLE_TABLE_VALUE = 65567,
};

void ApplyFormStyles(UI_NODE& root);
