#include "forms/text/edit_buffer.h"

#include <algorithm>

bool EditBuffer::Allocate(size_t maxLength) {
    Wipe();
    m_characters = MakePoolBuffer<char16_t>(2 * (maxLength + 1));
    m_maxLength = m_characters ? maxLength : 0;
    return m_characters != nullptr;
}

void EditBuffer::Assign(std::u16string_view text) {
    Truncate(text.copy(Data(), m_maxLength));
}

void EditBuffer::Truncate(size_t length) {
    std::fill_n(Data() + length, m_maxLength - length, 0);
}

bool EditBuffer::Append(char16_t character) {
    if (IsFull()) {
        return false;
    }
    m_characters[Text().size()] = character;
    return true;
}

void EditBuffer::RemoveLast() {
    if (!Text().empty()) {
        m_characters[Text().size() - 1] = 0;
    }
}

void EditBuffer::KeepForUndo() {
    std::copy_n(Data(), m_maxLength, UndoCopy());
}

void EditBuffer::Undo() {
    std::copy_n(UndoCopy(), m_maxLength, Data());
}

void EditBuffer::Wipe() {
    if (m_characters) {
        WipeMemory(Data(), 2 * Capacity() * sizeof(char16_t));
    }
}
