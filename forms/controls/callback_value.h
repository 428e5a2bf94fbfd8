#pragma once

#include "core/setup_data/records.h"
#include "forms/ifr/opcodes.h"
#include "platform/bytes.h"

// Bytes that may be a password. They are overwritten before their memory is given back.
class SecretBytes {
public:
    SecretBytes() = default;
    SecretBytes(SecretBytes&&) = default;
    SecretBytes& operator=(SecretBytes&& other) noexcept;
    ~SecretBytes() { WipeMemory(m_bytes.data(), m_bytes.size()); }

    // `size` bytes that start with `source`, and two more that end a text; empty when memory runs out.
    static SecretBytes Make(size_t size, ByteSpan source = {});

    explicit operator bool() const { return !m_bytes.empty(); }
    MutableByteSpan Bytes() { return {m_bytes.data(), *this ? m_bytes.size() - sizeof(char16_t) : 0}; }
    const char16_t* Text() const { return reinterpret_cast<const char16_t*>(m_bytes.data()); }

private:
    PoolBytes m_bytes;
};

// The question's value as the cache holds it now; zeros for a question without storage.
SecretBytes ReadQuestionValue(const SETUP_CONTROL_RECORD& control);
void WriteQuestionValue(const SETUP_CONTROL_RECORD& control, ByteSpan value);

// A question's value on its way to a driver's Callback and back into the cache. A text travels as a temporary HII
// string, which is emptied again at the end.
class CallbackValue {
public:
    explicit CallbackValue(const SETUP_CONTROL_RECORD& control);
    ~CallbackValue();
    CallbackValue(const CallbackValue&) = delete;
    CallbackValue& operator=(const CallbackValue&) = delete;

    // Takes the cached value, or for a password `typedText` if there is one. False when memory runs out.
    [[nodiscard]] bool Load(SecretBytes typedText);

    const SETUP_CONTROL_RECORD& Control() const { return m_control; }
    EFI_IFR_TYPE Type() const;
    EFI_IFR_TYPE_VALUE* Value() { return reinterpret_cast<EFI_IFR_TYPE_VALUE*>(m_area.Bytes().data()); }

    // Puts the value from before the change back into the cache, for the driver to see and to stay if it refuses.
    void RevertCache(ByteSpan oldValue);
    // Stores what the driver left, if that is news to the cache. A password is encoded only when it is clear text.
    void Store();
    // Leaves the cache as it is now, whatever has been shown to the driver so far.
    void Abandon() { m_cacheIsBehind = false; }

private:
    bool IsText() const;
    SecretBytes ReadDriverValue();

    // Copies, because an action request may make the front end rebuild its rows and free an expanded control.
    SETUP_CONTROL_RECORD m_control;
    OpcodeBuffer m_opcodes;
    SecretBytes m_value; // as it was last shown to the driver
    SecretBytes m_area;
    EFI_STRING_ID m_temporaryString = 0;
    bool m_isClearText = false;
    bool m_cacheIsBehind = false;
};
