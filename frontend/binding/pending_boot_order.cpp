/*
 * Holds a rearranged boot order apart from the working values until it is committed to the cache
 * or stored in the variable. Rearranging starts from the pending order if there is one, so
 * successive drags build on each other. An empty vector means that nothing is pending, and both
 * ways out leave it empty.
 */
#include "frontend/binding/pending_boot_order.h"

#include "core/variables/value_cache.h"
#include "core/variables/variable_indexes.h"

#include <algorithm>
#include <utility>

std::vector<uint16_t> gPendingBootOrder;

namespace {

std::vector<uint16_t> WorkingBootOrder() {
    const PoolBytes bytes = GetVariableCopy(VARIABLE_BOOT_ORDER);
    // The division drops an odd last byte: 7 bytes give 3 entries.
    std::vector<uint16_t> order(bytes.size() / sizeof(uint16_t));
    std::copy_n(bytes.data(), order.size() * sizeof(uint16_t), reinterpret_cast<uint8_t*>(order.data()));
    return order;
}

} // namespace

std::vector<uint16_t> CurrentBootOrder() {
    return gPendingBootOrder.empty() ? WorkingBootOrder() : gPendingBootOrder;
}

void RearrangePendingBootOrder(std::span<const uint16_t> options) {
    std::vector<uint16_t> order = CurrentBootOrder();
    std::vector<size_t> places;
    std::vector<uint16_t> arranged;
    for (const uint16_t option : options) {
        // An option that is not in the order gets the place order.size() and is skipped, as is one
        // given twice. Places and arranged options therefore stay equal in number.
        const size_t place = std::find(order.begin(), order.end(), option) - order.begin();
        if (place < order.size() && std::find(places.begin(), places.end(), place) == places.end()) {
            places.push_back(place);
            arranged.push_back(option);
        }
    }
    // Sorting the places alone deals the options out in their new sequence. For the order 1, 2, 3,
    // 4 and the options 4, 2, the places 3, 1 become 1, 3, and the result is 1, 4, 3, 2.
    std::sort(places.begin(), places.end());
    for (size_t i = 0; i < places.size(); ++i) {
        order[places[i]] = arranged[i];
    }
    gPendingBootOrder = std::move(order);
}

void CommitSimpleBootOrder() {
    const std::vector<uint16_t> order = std::exchange(gPendingBootOrder, {});
    // The sizes differ if entries were added to or removed from the working order since the drag.
    // The pending order is then dropped unwritten.
    if (!order.empty() && order.size() == WorkingBootOrder().size()) {
        WriteValueInCache(gCurrentValueCache, VARIABLE_BOOT_ORDER, 0, order.size() * sizeof(uint16_t), order.data());
    }
}

void StorePendingBootOrder() {
    const std::vector<uint16_t> order = std::exchange(gPendingBootOrder, {});
    if (!order.empty()) {
        WriteVariableByIndex(VARIABLE_BOOT_ORDER,
                             {reinterpret_cast<const uint8_t*>(order.data()), order.size() * sizeof(uint16_t)});
    }
}
