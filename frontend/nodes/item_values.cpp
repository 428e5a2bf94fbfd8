#include "frontend/nodes/item_values.h"

#include "core/boot/boot_options.h"
#include "frontend/advanced/navigation.h"
#include "frontend/binding/page_lookup.h"
#include "frontend/binding/pending_boot_order.h"
#include "frontend/texts.h"
#include "platform/calendar.h"
#include "resources/strings/start_page.h"

namespace {

constexpr uint16_t FIRST_ENTERED_YEAR = 1970;
constexpr uint16_t LAST_ENTERED_YEAR = 2999;
constexpr uint16_t FIRST_CLOCK_YEAR = 1998;
constexpr uint16_t LAST_CLOCK_YEAR = 2097;
constexpr uint16_t LAST_MONTH = 12;
constexpr uint16_t LAST_HOUR = 23;
constexpr uint16_t LAST_MINUTE = 59;
constexpr uint16_t LAST_SECOND = 59;
constexpr uint16_t LAST_UNICAST_OCTET = 223;
constexpr uint16_t LAST_OCTET = 255;

uint16_t ReadTimeField(const EFI_TIME& time, CONTENT_TYPE field) {
    const uint16_t fields[] = {time.Year, time.Month, time.Day, time.Hour, time.Minute, time.Second};
    return fields[field - CONTENT_YEAR];
}

NumberRange TimeFieldRange(const EFI_TIME& time, CONTENT_TYPE field) {
    const std::pair<uint16_t, uint16_t> ranges[] = {
        {FIRST_ENTERED_YEAR, LAST_ENTERED_YEAR},
        {1, LAST_MONTH},
        {1, DaysInMonth(time.Year, time.Month)},
        {0, LAST_HOUR},
        {0, LAST_MINUTE},
        {0, LAST_SECOND},
    };
    const auto [minimum, maximum] = ranges[field - CONTENT_YEAR];
    return {.minimum = minimum, .maximum = maximum, .step = 1};
}

void StoreTimeField(EFI_TIME& time, CONTENT_TYPE field, uint16_t value) {
    switch (field) {
    case CONTENT_YEAR:
        time.Year = std::clamp(value, FIRST_CLOCK_YEAR, LAST_CLOCK_YEAR);
        break;
    case CONTENT_MONTH:
        time.Month = std::clamp<uint16_t>(value, 1, LAST_MONTH);
        break;
    case CONTENT_DAY:
        time.Day = std::clamp<uint16_t>(value, 1, DaysInMonth(time.Year, time.Month));
        break;
    case CONTENT_HOUR:
        time.Hour = value > LAST_HOUR ? 0 : value;
        break;
    case CONTENT_MINUTE:
        time.Minute = value > LAST_MINUTE ? 0 : value;
        break;
    default:
        time.Second = value > LAST_SECOND ? 0 : value;
        break;
    }
    time.Day = std::min(time.Day, DaysInMonth(time.Year, time.Month));
}

uint16_t LargestOctet(CONTENT_TYPE octet) {
    const bool startsHostAddress =
        octet == CONTENT_IP_ADDRESS || octet == CONTENT_GATEWAY || octet == CONTENT_NAME_SERVER;
    return startsHostAddress ? LAST_UNICAST_OCTET : LAST_OCTET;
}

bool IsEditedText(CONTENT_TYPE content) {
    return content == CONTENT_EDIT_FIELD || content == CONTENT_PPPOE_ACCOUNT || content == CONTENT_PPPOE_PASSWORD;
}

size_t MaxLength(const ITEM_TEXT& text) {
    return text.Buffer.empty() ? 0 : text.Buffer.size() - 1;
}

std::u16string_view EditedText(const ITEM_TEXT& text) {
    const std::u16string_view units(text.Buffer.data(), MaxLength(text));
    return units.substr(0, units.find(u'\0'));
}

void StoreEditedText(ITEM_TEXT& text, std::span<const uint8_t> entered) {
    std::fill(text.Buffer.begin(), text.Buffer.end(), u'\0');
    std::copy_n(entered.begin(), std::min(entered.size(), MaxLength(text) * sizeof(char16_t)),
                reinterpret_cast<uint8_t*>(text.Buffer.data()));
}

TypedValue RowIdentifiers(const UI_NODE& list) {
    std::vector<uint16_t> identifiers;
    for (const NodePtr& row : list.Children) {
        identifiers.push_back(row->Item.Number);
    }
    return TypedValue::FromBytes(
        {reinterpret_cast<const uint8_t*>(identifiers.data()), identifiers.size() * sizeof(uint16_t)});
}

// The nodes follow the widgets, so that a refresh numbers the rows as they now stand.
void StoreRowOrder(UI_NODE& list, std::span<const uint8_t> reported) {
    std::vector<uint16_t>& order = list.Item.As<ITEM_ORDER>().Identifiers;
    order.resize(reported.size() / sizeof(uint16_t));
    std::copy_n(reported.begin(), order.size() * sizeof(uint16_t), reinterpret_cast<uint8_t*>(order.data()));

    const auto rank = [&](const NodePtr& row) { return std::find(order.begin(), order.end(), row->Item.Number); };
    for (auto row = list.Children.begin(); row != list.Children.end(); ++row) {
        const auto first = std::min_element(row, list.Children.end(),
                                            [&](const NodePtr& a, const NodePtr& b) { return rank(a) < rank(b); });
        std::rotate(row, first, first + 1);
    }
    if (list.ContentType == CONTENT_BOOT_ORDER) {
        RearrangePendingBootOrder(order);
    }
}

std::u16string LinkedPageTitle(const ITEM_PAGE_LINK& link) {
    const SETUP_PAGE_RECORD* page = FindPageByGuidKey(link.Formset, link.FormId);
    return page != nullptr ? HiiText(page->HiiHandle, page->Title) : std::u16string();
}

std::u16string BootOptionName(uint16_t number) {
    const BOOT_OPTION_ENTRY* option = FindBootOption(number);
    const char16_t* name = option != nullptr ? GetBootOptionName(*option) : nullptr;
    return name != nullptr ? name : u"";
}

std::u16string ItemText(UI_NODE& node) {
    UI_ITEM_DATA& item = node.Item;
    switch (node.ContentType) {
    case CONTENT_PAGE_LINK:
        return LinkedPageTitle(item.As<ITEM_PAGE_LINK>());
    case CONTENT_PAGE_PATH:
        return BuildPageTitlePath(item.Number, FavoritesDepth());
    case CONTENT_BOOT_OPTION:
        return BootOptionName(item.Number);
    case CONTENT_FAVORITE:
        return node.Control != nullptr ? WithoutColorEscapes(HiiText(node.Control->HiiHandle, item.TextId)) : u"";
    case CONTENT_TITLE_SETUP:
        return EngineText(STRING_TITLE_SETUP);
    case CONTENT_TITLE_BOOT:
        return EngineText(STRING_TITLE_BOOT);
    case CONTENT_TITLE_BOOT_ORDER:
        return EngineText(STRING_TITLE_BOOT_ORDER);
    case CONTENT_TITLE_BBS_PRIORITIES:
        return EngineText(STRING_TITLE_BBS_PRIORITIES);
    default:
        return item.TextId != 0 ? EngineText(item.TextId) : item.Text;
    }
}

OptionList ChoiceOptions(const ITEM_CHOICE& choice) {
    OptionList list;
    if (choice.TitleId != 0 || !choice.OptionIds.empty()) {
        for (const EFI_STRING_ID id : choice.OptionIds) {
            list.options.emplace_back(EngineText(id));
        }
    } else {
        list.options.assign(choice.OptionTexts.begin(), choice.OptionTexts.end());
    }
    const std::u16string title = choice.TitleId != 0 ? EngineText(choice.TitleId) : choice.Title;
    if (!title.empty()) {
        list.title = title;
    }
    return list;
}

OptionList StringListOptions(UI_NODE& node) {
    node.Item.Handler({node, WIDGET_EVENT_CLICK, LIST_REQUEST_FILL});
    const std::vector<std::u16string>& strings = node.Item.As<ITEM_STRING_LIST>().Strings;
    OptionList list;
    list.options.assign(strings.begin(), strings.end());
    return list;
}

} // namespace

TypedValue ReadItemValue(UI_NODE& node) {
    UI_ITEM_DATA& item = node.Item;
    if (IsDateTimeContent(node.ContentType)) {
        return TypedValue::From(ReadTimeField(*item.As<ITEM_TIME>().Time, node.ContentType));
    }
    if (IsOctetContent(node.ContentType)) {
        return TypedValue::From(*item.As<ITEM_OCTET>().Value);
    }
    if (IsEditedText(node.ContentType)) {
        return TypedValue::FromText(EditedText(item.As<ITEM_TEXT>()));
    }
    switch (node.ContentType) {
    case CONTENT_TABLE_ITEM:
    case CONTENT_BLANK_ITEM:
        return {};
    case CONTENT_PASSWORD_FIELD:
        return TypedValue::FromText(std::u16string(EditedText(item.As<ITEM_TEXT>()).size(), u'*'));
    case CONTENT_STRING_LIST:
    case CONTENT_TOOL_LIST:
        return TypedValue::From(item.As<ITEM_STRING_LIST>().Selected);
    case CONTENT_TILE_ORDER:
    case CONTENT_BOOT_ORDER:
        return RowIdentifiers(node);
    case CONTENT_PROGRESS:
        return TypedValue::From<uint32_t>(item.Number);
    case CONTENT_CHOICE:
        return TypedValue::From<uint32_t>(item.As<ITEM_CHOICE>().Choice);
    case CONTENT_SWITCH:
    case CONTENT_HOVER_SWITCH:
        return TypedValue::From<uint8_t>(item.Number);
    default:
        return TypedValue::FromText(ItemText(node));
    }
}

TypedData BuildItemData(UI_NODE& node) {
    const CONTENT_TYPE content = node.ContentType;
    if (IsDateTimeContent(content)) {
        return TimeFieldRange(*node.Item.As<ITEM_TIME>().Time, content);
    }
    if (IsOctetContent(content)) {
        return NumberRange{.maximum = LargestOctet(content), .step = 1};
    }
    if (IsEditedText(content) || content == CONTENT_PASSWORD_FIELD) {
        const size_t length = std::min<size_t>(MaxLength(node.Item.As<ITEM_TEXT>()), UINT16_MAX);
        return StringLimits{.maximumLength = static_cast<uint16_t>(length)};
    }
    if (content == CONTENT_CHOICE) {
        return ChoiceOptions(node.Item.As<ITEM_CHOICE>());
    }
    if (content == CONTENT_STRING_LIST || content == CONTENT_TOOL_LIST) {
        return StringListOptions(node);
    }
    return {};
}

void StoreItemValue(UI_NODE& node, const TypedValue& value) {
    UI_ITEM_DATA& item = node.Item;
    const CONTENT_TYPE content = node.ContentType;
    if (IsDateTimeContent(content)) {
        StoreTimeField(*item.As<ITEM_TIME>().Time, content, value.As<uint16_t>());
    } else if (IsOctetContent(content)) {
        *item.As<ITEM_OCTET>().Value = std::min(value.As<uint16_t>(), LargestOctet(content));
    } else if (IsEditedText(content)) {
        StoreEditedText(item.As<ITEM_TEXT>(), value.Bytes());
    } else if (content == CONTENT_TILE_ORDER || content == CONTENT_BOOT_ORDER) {
        StoreRowOrder(node, value.Bytes());
    } else if (content == CONTENT_STRING_LIST || content == CONTENT_TOOL_LIST) {
        item.As<ITEM_STRING_LIST>().Selected = value.As<uint16_t>();
    } else if (content == CONTENT_CHOICE) {
        item.As<ITEM_CHOICE>().Choice = value.As<uint16_t>();
    } else if (content == CONTENT_SWITCH || content == CONTENT_HOVER_SWITCH) {
        item.Number = value.As<uint8_t>();
    }
}
