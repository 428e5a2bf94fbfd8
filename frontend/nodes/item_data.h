// What the nodes of a static layout show, and how they hear from their widgets.
#pragma once

#include "platform/uefi/types.h"

#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

struct UI_NODE;

// The values that a list's handler gets in place of a row index.
inline constexpr int32_t LIST_REQUEST_FILL = -1;   // put the rows into the node's ITEM_STRING_LIST
inline constexpr int32_t LIST_REQUEST_CANCEL = -2; // the list was left with Esc

struct NodeEvent {
    UI_NODE& node;
    uint32_t code;                // a WIDGET_EVENT_*, or the action of a key that the widget did not use
    std::optional<int32_t> value; // a row index, or whatever number the widget sent along
};

// An item's reaction to its widget: a plain action, or a routine that wants to know what happened.
class ItemHandler {
public:
    constexpr ItemHandler() = default;
    constexpr ItemHandler(void (*action)()) : m_action(action) {}
    constexpr ItemHandler(void (*listener)(const NodeEvent&)) : m_listener(listener) {}

    constexpr explicit operator bool() const { return m_action != nullptr || m_listener != nullptr; }

    void operator()(const NodeEvent& event) const {
        if (m_listener != nullptr) {
            m_listener(event);
        } else if (m_action != nullptr) {
            m_action();
        }
    }

private:
    void (*m_action)() = nullptr;
    void (*m_listener)(const NodeEvent&) = nullptr;
};

// A button that shows the title of a form.
struct ITEM_PAGE_LINK {
    uint16_t FormId = 0;
    EFI_GUID Formset{};
    uint16_t LastPageId = 0; // a tab reopens the sub-page last visited under it
};

struct ITEM_STRING_LIST {
    std::vector<std::u16string> Strings;
    uint16_t Selected = 0;
};

// A drop-down that no question stands behind. The ids, when there are any, take the place of the texts.
struct ITEM_CHOICE {
    EFI_STRING_ID TitleId = 0;
    std::vector<EFI_STRING_ID> OptionIds;
    std::u16string Title;
    std::vector<std::u16string> OptionTexts;
    uint16_t Choice = 0;
};

// An edit field over a buffer of its owner's. The last unit of the buffer is kept for the terminator.
struct ITEM_TEXT {
    std::span<char16_t> Buffer;
};

// An edit field over one member of its owner's time record.
struct ITEM_TIME {
    EFI_TIME* Time = nullptr;
};

// An edit field over one octet of its owner's address.
struct ITEM_OCTET {
    uint16_t* Value = nullptr;
};

// The order that a drag list reported last; empty until the user drags.
struct ITEM_ORDER {
    std::vector<uint16_t> Identifiers;
};

// A live reading beside a memory question.
struct ITEM_READOUT {
    EFI_STRING_ID PromptId = 0;
    uint8_t Selector = 0;
};

struct UI_ITEM_DATA {
    EFI_STRING_ID TextId = 0; // in the driver's own package
    std::u16string Text;      // shown instead while TextId is 0
    uint32_t ActionCode = 0;  // what a message-box button does
    uint16_t Number = 0;      // CONTENT_TYPE says what it means; free for the owner otherwise
    ItemHandler Handler;

    // The detail that goes with the node's content type; it starts out empty on first use.
    template <typename Detail>
    Detail& As() {
        if (!std::holds_alternative<Detail>(m_detail)) {
            m_detail.template emplace<Detail>();
        }
        return *std::get_if<Detail>(&m_detail);
    }

private:
    std::variant<std::monostate, ITEM_PAGE_LINK, ITEM_STRING_LIST, ITEM_CHOICE, ITEM_TEXT, ITEM_TIME, ITEM_OCTET,
                 ITEM_ORDER, ITEM_READOUT>
        m_detail;
};
