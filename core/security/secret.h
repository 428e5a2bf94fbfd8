#pragma once

#include "platform/pool.h"

// A zero-filled value that is wiped when it goes out of scope.
template <typename T>
struct Secret {
    Secret() = default;
    ~Secret() { WipeMemory(&value, sizeof(value)); }
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;

    T value{};
};
