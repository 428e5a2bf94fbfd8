#pragma once

#include <cstddef>
#include <string_view>

#include "platform/text.h"

// A line of limited length that is edited at its end, with one level of undo. It may hold a password, so everything
// behind the text is zero and the memory is wiped before it is freed.
class EditBuffer {
public:
    EditBuffer() = default;
    ~EditBuffer() { Wipe(); }
    EditBuffer(const EditBuffer&) = delete;
    EditBuffer& operator=(const EditBuffer&) = delete;

    // Starts with an empty text. False when out of memory.
    [[nodiscard]] bool Allocate(size_t maxLength);

    // Takes as much of the text as fits.
    void Assign(std::u16string_view text);

    // False when the text is full.
    bool Append(char16_t character);
    void RemoveLast();
    void Truncate(size_t length);

    void KeepForUndo();
    void Undo();

    std::u16string_view Text() const { return TextView(m_characters); }
    size_t MaxLength() const { return m_maxLength; }
    bool IsFull() const { return Text().size() == m_maxLength; }

    // MaxLength characters and a terminator.
    char16_t* Data() const { return m_characters.get(); }

private:
    size_t Capacity() const { return m_maxLength + 1; }
    char16_t* UndoCopy() const { return Data() + Capacity(); }
    void Wipe();

    PoolString m_characters; // the text, then the undo copy
    size_t m_maxLength = 0;
};
